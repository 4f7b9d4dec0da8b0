// ButtonControl: a build button of the game screen (buy a hero, merge, unlock a slot). Every frame it
// shows the current coin cost ("FULL" at 1000), looks active and pulses while the purchase is
// possible; a tap pays the cached cost and buys through the game controller, only while a game runs.
#pragma once

#include <string>

#include "core/GameTables.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace kg {

class ButtonControl : public Behaviour {
 public:
  ButtonControlType type = ButtonControlType::addHero;
  Ref<Text> textCost;
  Ref<Image> sr;
  std::string normal_on;
  std::string normal_off;
  int cost = -1;

  void Start() override;
  void Update() override;
  void OnClick();

  // The label of a cost: 1000 marks that nothing is left to buy.
  static std::string CostText(int cost) { return cost == 1000 ? "FULL" : std::to_string(cost); }

 private:
  bool IsPossible();
  void Refresh();
};

}  // namespace kg
