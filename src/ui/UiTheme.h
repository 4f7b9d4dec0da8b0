// The interface's look as designers tune it in content/ui.json: colours, picture names and text sizes.
// Every field has its default here; the file overrides what it names.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "platform/data/Json.h"
#include "platform/engine/Math.h"

namespace kg {

struct UiTheme {
  // Colours.
  Color panel{0.11f, 0.16f, 0.27f, 0.96f};
  Color text{1, 1, 1, 1};
  Color textDim{0.75f, 0.8f, 0.9f, 1};
  Color accent{1.f, 0.78f, 0.2f, 1};
  Color backdrop{0.02f, 0.03f, 0.08f, 0.72f};
  Color fadeCover{0, 0, 0, 1};
  Color failStart{0.55f, 0.12f, 0.12f, 1};
  Color failFinish{0.2f, 0.06f, 0.1f, 1};
  Color winPanel{0.1f, 0.35f, 0.25f, 0.96f};
  Color iconOn{1, 1, 1, 1};
  Color iconOff{0.78f, 0.8f, 0.86f, 1};
  Color flyText{1, 1, 1, 1};
  // Pictures.
  std::string buildOn = "button_green";
  std::string buildOff = "button_grey";
  std::string upgradeOn = "button_blue";
  std::string upgradeOff = "button_slate";
  std::string button = "button_blue";
  std::string danger = "button_red";  // a choice that destroys something
  std::string speedX1 = "speed_x1";
  std::string speedX2 = "speed_x2";
  std::string switchOn = "switch_on";
  std::string switchOff = "switch_off";
  std::string iconHero = "icon_hero";
  std::string iconMerge = "icon_merge";
  std::string iconSlot = "icon_slot";
  std::string iconCoin = "icon_coin";
  std::string iconDiamond = "icon_diamond";
  std::string iconPause = "icon_pause";
  std::string iconSettings = "icon_settings";
  std::string iconShop = "icon_shop";
  std::string iconClose = "icon_close";
  std::string iconHand = "icon_hand";  // the first-run hints' tapping hand
  // Text sizes, canvas units.
  float titleSize = 84;
  float labelSize = 52;
  float smallSize = 40;

  static constexpr auto Fields() {
    using T = UiTheme;
    using json::F;
    return std::tuple{F("panel", &T::panel),
                      F("text", &T::text),
                      F("textDim", &T::textDim),
                      F("accent", &T::accent),
                      F("backdrop", &T::backdrop),
                      F("fadeCover", &T::fadeCover),
                      F("failStart", &T::failStart),
                      F("failFinish", &T::failFinish),
                      F("winPanel", &T::winPanel),
                      F("iconOn", &T::iconOn),
                      F("iconOff", &T::iconOff),
                      F("flyText", &T::flyText),
                      F("buildOn", &T::buildOn),
                      F("buildOff", &T::buildOff),
                      F("upgradeOn", &T::upgradeOn),
                      F("upgradeOff", &T::upgradeOff),
                      F("button", &T::button),
                      F("danger", &T::danger),
                      F("speedX1", &T::speedX1),
                      F("speedX2", &T::speedX2),
                      F("switchOn", &T::switchOn),
                      F("switchOff", &T::switchOff),
                      F("iconHero", &T::iconHero),
                      F("iconMerge", &T::iconMerge),
                      F("iconSlot", &T::iconSlot),
                      F("iconCoin", &T::iconCoin),
                      F("iconDiamond", &T::iconDiamond),
                      F("iconPause", &T::iconPause),
                      F("iconSettings", &T::iconSettings),
                      F("iconShop", &T::iconShop),
                      F("iconClose", &T::iconClose),
                      F("iconHand", &T::iconHand),
                      F("titleSize", &T::titleSize),
                      F("labelSize", &T::labelSize),
                      F("smallSize", &T::smallSize)};
  }
};

// The colour of a hero level, 0 to 4 (bronze, silver, gold, violet, crimson; one past them takes the
// last): the ring on the deck under a hero and the badge with its number.
inline Color LevelColour(int level) {
  constexpr std::array<Color, 5> kColours{{{0.80f, 0.52f, 0.28f, 1},
                                           {0.82f, 0.86f, 0.92f, 1},
                                           {1.00f, 0.80f, 0.20f, 1},
                                           {0.72f, 0.42f, 1.00f, 1},
                                           {1.00f, 0.32f, 0.30f, 1}}};
  return kColours[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(kColours.size()) - 1))];
}

}  // namespace kg
