// ButtonUpgradeHero: a button that buys the next level of a permanent upgrade with diamonds. Every
// frame it tints its icon and background by affordability and, when the bought level changed, writes
// the next level's price, what the upgrade gives and, for the upgrades that shape a run's start, that
// it counts from the next run; at the top level it says MAX instead, with no price and no diamond. A
// tap buys the level and closes the panel it sits on: the improvements panel (isImprove) or the start
// offer.
#pragma once

#include <string>

#include "core/PlayerState.h"
#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class ButtonUpgradeHero : public Behaviour {
 public:
  UpgradeType type = UpgradeType::addStartUnit;
  Ref<Text> textCost;
  Ref<Text> textValue;       // may be unset
  Ref<Text> textValue2;      // may be unset
  Ref<Text> textWhen;        // may be unset: when the upgrade takes effect
  Ref<GameObject> costIcon;  // may be unset: the diamond beside the price
  bool isImprove = true;
  Ref<Image> bg;
  std::string bg_on;
  std::string bg_off;
  Ref<Image> icon;
  Color icon_on = Color::White();
  Color icon_off = Color::White();
  int level = -1;

  void Update() override;
  void OnClick();

  // What the value label says once the last level is bought.
  static constexpr const char* kMaxLabel = "MAX";
  // What each upgrade gives, as its button says it.
  static const char* ValueLabel(UpgradeType type);
  // When it takes effect, if not at once: more heroes and open slots come with the next run's start.
  // `atStart`: on the start offer, which opens as a run starts, it says that it is not this one.
  static const char* WhenLabel(UpgradeType type, bool atStart);
};

}  // namespace kg
