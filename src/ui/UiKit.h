// Small builders for the level scene's widgets: a rectangle node, a panel with a picture, a label, a
// button with its face and caption. They only create objects and set fields; layout numbers are canvas
// units of the 1080 x 1920 portrait reference (origin top left).
#pragma once

#include <functional>
#include <string>

#include "core/PlayerState.h"
#include "platform/widgets/Widgets.h"
#include "ui/UiTheme.h"

namespace kg {
class ButtonUpgradeHero;
class UiCheckbox;
}  // namespace kg

namespace kg::ui_kit {

struct Place {
  Vector2 anchor{0.5f, 0.5f};  // anchorMin = anchorMax
  Vector2 position{0, 0};
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
};

// A node filling its parent.
GameObject* Stretch(const std::string& name, GameObject* parent);
GameObject* Node(const std::string& name, GameObject* parent, const Place& place);
Image* AddImage(GameObject* node, const std::string& sprite, Color color);
Text* AddText(GameObject* node, const std::string& text, float size, Color color, TextAlign align = TextAlign::Center);
Text* Label(const std::string& name, GameObject* parent, const Place& place, const std::string& text, float size,
            Color color);
// A full-screen backdrop that keeps taps from what lies below.
Image* Backdrop(GameObject* parent, Color color, const std::string& name = "Fade");
// A button with a face picture and an optional caption; `onClick` is its first listener.
Button* MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& face,
                   const std::string& caption, const UiTheme& theme, std::function<void()> onClick = {});

// The smallest side of anything a finger taps, canvas units: 44 CSS pixels on the narrowest phone
// (320 wide, the canvas 1080), with room to spare.
inline constexpr float kMinTouch = 160;

// A small window over a larger one: opaque, centred on `parent`, over a backdrop that dims and holds
// everything on the screen (it stays over all of it while the window pops in from a smaller scale).
// Returns the popup's root, hidden; its window is the child "Window".
GameObject* ModalWindow(const std::string& name, GameObject* parent, Vector2 size, const UiTheme& theme);

// A window's close button, an X in its top right corner.
Button* MakeCloseButton(const std::string& name, GameObject* window, const UiTheme& theme,
                        std::function<void()> onClick);

// A settings row that is one switch: its caption at the left, the state ("ON" / "OFF") and the
// switch at the right; the whole row is the button, named as the setting it switches. `row` places
// it; its height is at least a finger's.
UiCheckbox* MakeSwitchRow(const std::string& setting, GameObject* parent, const Place& row, const std::string& caption,
                          const UiTheme& theme);

// Where the parts of a permanent-upgrade button sit inside it.
struct UpgradeButtonLayout {
  Place button, icon, value, diamond, cost;
  float valueSize = 38;
  Place when;  // "NEXT RUN" (on the start offer "FROM THE NEXT RUN") under the value (the value of an upgrade without
               // it sits between the two)
  float whenSize = 38;
};
// A button that buys a level of `type` with diamonds; `isImprove` says which panel it closes.
ButtonUpgradeHero* MakeUpgradeButton(const std::string& name, GameObject* parent, UpgradeType type,
                                     const std::string& icon, bool isImprove, const UpgradeButtonLayout& layout,
                                     const UiTheme& theme);

}  // namespace kg::ui_kit
