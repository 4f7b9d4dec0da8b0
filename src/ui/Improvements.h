// The card choice. `Improvements` is the panel: each time it shows it draws three cards, lays them out
// as `ButtonBonus` copies named Card0, Card1, Card2 that drop into place one after another, and fades
// in its background. The scene pauses the game while the panel shows, so all of that, and the
// background's shader time, runs on unscaled time. A tapped card is applied and closes the panel.
// `ImprovementsInfo` is the panel's table of the heroes' current values, one `ImpItem` per line,
// refreshed each time it shows and then ten times a second of game time, and tinted while a timed
// bonus runs.
#pragma once

#include <string>
#include <vector>

#include "core/GameTables.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class ButtonBonus : public Behaviour {
 public:
  Ref<Image> icon;
  Ref<Text> textValue;
  Ref<Text> textInfo;
  const CardInfo* info = nullptr;  // an entry of GameManager::cards, never a copy

  // The card's value line, by its kind.
  static std::string ValueLine(const CardInfo& info);
  void Init(const CardInfo& card);
  void OnClick();
};

class Improvements : public Behaviour {
 public:
  Template prefab;  // the card: an object carrying a ButtonBonus
  Ref<GameObject> root;
  Ref<Image> bg_image;
  Color startColor_bg;
  Color finishColor_bg;
  std::vector<Ref<GameObject>> items;
  std::vector<int> btn_pos;  // x of the card in each place
  float materialTime = 0;

  void OnEnable() override;
  void Update() override;
};

class ImpItem : public Behaviour {
 public:
  Ref<Text> textName;
  Ref<Text> textValue;
  void Init(const std::string& str, Color color);
};

class ImprovementsInfo : public Behaviour {
 public:
  std::vector<Ref<ImpItem>> items;  // health, damage, attack speed, income, attack distance
  float time = 0;

  void OnEnable() override { Refresh(); }
  void Update() override;
  void Refresh();
};

}  // namespace kg
