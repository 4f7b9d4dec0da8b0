#include "ui/UiKit.h"

#include "ui/ButtonUpgradeHero.h"

namespace kg::ui_kit {

GameObject* Stretch(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return o;
}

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
  return MakeButton(name, window, {{1, 0}, {-90, 90}, {kMinTouch, kMinTouch}}, theme.iconClose, "", theme,
                    std::move(onClick));
}

ButtonUpgradeHero* MakeUpgradeButton(const std::string& name, GameObject* parent, UpgradeType type,
                                     const std::string& icon, bool isImprove, const UpgradeButtonLayout& layout,
                                     const UiTheme& theme) {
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
  if (*ButtonUpgradeHero::WhenLabel(type) == 0)
    value.position.y = (layout.value.position.y + layout.when.position.y) / 2;
  upgrade->textValue = Label("Value", o, value, "", layout.valueSize, theme.text);
  upgrade->textWhen = Label("When", o, layout.when, "", layout.whenSize, theme.accent);
  upgrade->costIcon = AddImage(Node("Diamond", o, layout.diamond), theme.iconDiamond, Color::White())->gameObject();
  upgrade->textCost = Label("Cost", o, layout.cost, "", theme.labelSize, theme.accent);
  button->AddListener([b = Ref<ButtonUpgradeHero>(upgrade)] { b->OnClick(); });
  return upgrade;
}

}  // namespace kg::ui_kit
