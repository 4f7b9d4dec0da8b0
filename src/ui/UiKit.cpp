/*
 * Builds the interface's rectangles, pictures, labels and buttons and composes larger widgets from
 * them. Node and Stretch make the objects, AddImage and AddText put a component on an object that
 * exists already, and the window, switch and upgrade builders combine these. A composite that
 * reacts to its own press first fills its component's fields, then adds a listener that holds the
 * component through a Ref.
 */
#include "ui/UiKit.h"

#include "ui/ButtonUpgradeHero.h"
#include "ui/SettingsPopup.h"

namespace kg::ui_kit {

// The anchors sit on opposite corners, so sizeDelta is what is added to the parent's size; zero
// keeps the node as large as its parent when that is resized.
GameObject* Stretch(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return o;
}

// Both anchors share one point, so sizeDelta is the node's own size whatever the parent's, and the
// position runs from that point to the pivot.
GameObject* Node(const std::string& name, GameObject* parent, const Place& place) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = place.anchor;
  rt->anchoredPosition = place.position;
  rt->sizeDelta = place.size;
  rt->pivot = place.pivot;
  return o;
}

Image* AddImage(GameObject* node, const std::string& sprite, Color color) {
  auto* image = node->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Text* AddText(GameObject* node, const std::string& text, float size, Color color, TextAlign align) {
  auto* label = node->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  return label;
}

Text* Label(const std::string& name, GameObject* parent, const Place& place, const std::string& text, float size,
            Color color) {
  return AddText(Node(name, parent, place), text, size, color);
}

Image* Backdrop(GameObject* parent, Color color, const std::string& name) {
  Image* image = AddImage(Stretch(name, parent), "", color);
  image->raycastTarget = true;
  return image;
}

// The cover is a child of the root and scales with it: at half scale its 8000 units still span
// 4000, over twice the 1920 reference height. It is made before the window so that the window is
// drawn over it. Both take taps, so a tap on the panel does not fall through either.
GameObject* ModalWindow(const std::string& name, GameObject* parent, Vector2 size, const UiTheme& theme) {
  constexpr float kCoverAll = 8000;  // canvas units: more than any screen, at any scale it pops in from
  GameObject* root = Node(name, parent, {{0.5f, 0.5f}, {0, 0}, size});
  AddImage(Node("Fade", root, {{0.5f, 0.5f}, {0, 0}, {kCoverAll, kCoverAll}}), "", theme.backdrop)->raycastTarget =
      true;
  AddImage(Node("Window", root, {{0.5f, 0.5f}, {0, 0}, size}), "panel", theme.panel.WithAlpha(1))->raycastTarget = true;
  root->SetActive(false);
  return root;
}

// The face goes on the button's own node, where MakeUpgradeButton fetches it again with
// GetComponent. An empty onClick adds no listener, which lets a caller attach one later, once the
// component it needs exists.
Button* MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& face,
                   const std::string& caption, const UiTheme& theme, std::function<void()> onClick) {
  GameObject* o = Node(name, parent, place);
  AddImage(o, face, Color::White());
  auto* button = o->AddComponent<Button>();
  if (onClick) button->AddListener(std::move(onClick));
  if (!caption.empty()) AddText(Stretch("Caption", o), caption, theme.labelSize, theme.text);
  return button;
}

Button* MakeCloseButton(const std::string& name, GameObject* window, const UiTheme& theme,
                        std::function<void()> onClick) {
  // The centre lies 90 units in from the right and 90 down from the top; half of the 160-unit side
  // is 80, which leaves a margin of 10.
  return MakeButton(name, window, {{1, 0}, {-90, 90}, {kMinTouch, kMinTouch}}, theme.iconClose, "", theme,
                    std::move(onClick));
}

// The setting must be one of the names UiCheckbox compares with; any other gives a switch that
// redraws but changes no setting. The row must be wider than the 350 units kept for state and
// switch: a row of 900 leaves the caption 550. The state text is 130 wide and ends 20 units before
// the switch.
UiCheckbox* MakeSwitchRow(const std::string& setting, GameObject* parent, const Place& row, const std::string& caption,
                          const UiTheme& theme) {
  constexpr float kSwitchHeight = 100, kSwitchWidth = 2 * kSwitchHeight, kStateWidth = 150;
  GameObject* o = Node(setting, parent, row);
  auto* button = o->AddComponent<Button>();
  AddText(Node("Caption", o, {{0, 0.5f}, {0, 0}, {row.size.x - kSwitchWidth - kStateWidth, row.size.y}, {0, 0.5f}}),
          caption, theme.labelSize, theme.text, TextAlign::Left);
  auto* box = o->AddComponent<UiCheckbox>();
  box->NameCheckbox = setting;
  box->ImageOn = theme.switchOn;
  box->ImageOff = theme.switchOff;
  box->CheckBoxImage = AddImage(Node("Switch", o, {{1, 0.5f}, {0, 0}, {kSwitchWidth, kSwitchHeight}, {1, 0.5f}}),
                                theme.switchOn, Color::White());
  box->txt = AddText(Node("State", o, {{1, 0.5f}, {-kSwitchWidth - 20, 0}, {kStateWidth - 20, row.size.y}, {1, 0.5f}}),
                     "ON", theme.smallSize, theme.textDim, TextAlign::Right);
  button->AddListener([b = Ref<UiCheckbox>(box)] { b->CheckBoxPress(); });
  return box;
}

ButtonUpgradeHero* MakeUpgradeButton(const std::string& name, GameObject* parent, UpgradeType type,
                                     const std::string& icon, bool isImprove, const UpgradeButtonLayout& layout,
                                     const UiTheme& theme) {
  // Made without a listener, because the press needs the upgrade component that is added to this
  // same object below.
  Button* button = MakeButton(name, parent, layout.button, theme.upgradeOff, "", theme);
  GameObject* o = button->gameObject();
  auto* upgrade = o->AddComponent<ButtonUpgradeHero>();
  upgrade->type = type;
  upgrade->isImprove = isImprove;
  upgrade->bg = o->GetComponent<Image>();
  upgrade->bg_on = theme.upgradeOn;
  upgrade->bg_off = theme.upgradeOff;
  upgrade->icon = AddImage(Node("Icon", o, layout.icon), icon, theme.iconOn);
  upgrade->icon_on = theme.iconOn;
  upgrade->icon_off = theme.iconOff;
  // An upgrade that takes effect at once has no note: its value takes the note's room as well.
  Place value = layout.value;
  // With the value at y 60 and the note at y 100, the value moves to 80. The note's label is still
  // created, so textWhen is set for either kind of upgrade.
  if (*ButtonUpgradeHero::WhenLabel(type, !isImprove) == 0)
    value.position.y = (layout.value.position.y + layout.when.position.y) / 2;
  upgrade->textValue = Label("Value", o, value, "", layout.valueSize, theme.text);
  upgrade->textWhen = Label("When", o, layout.when, "", layout.whenSize, theme.accent);
  upgrade->costIcon = AddImage(Node("Diamond", o, layout.diamond), theme.iconDiamond, Color::White())->gameObject();
  upgrade->textCost = Label("Cost", o, layout.cost, "", theme.labelSize, theme.accent);
  button->AddListener([b = Ref<ButtonUpgradeHero>(upgrade)] { b->OnClick(); });
  return upgrade;
}

}  // namespace kg::ui_kit
