// ButtonControl: a build button of the game screen (buy a hero, merge, unlock a slot). Every frame it
// shows the current coin cost ("FULL" at GameTuning::kFullCost, without its coin; none while no game
// runs), looks active and pulses while the purchase is possible; a tap pays the cached cost and buys
// through the game controller, only while a game runs.
#pragma once

#include <optional>
#include <string>

#include "core/GameTables.h"
#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class ButtonControl : public Behaviour {
 public:
  ButtonControlType type = ButtonControlType::addHero;
  Ref<Text> textCost;
  Ref<GameObject> costIcon;  // the coin beside the cost; none is fine
  Ref<Image> sr;
  std::string normal_on;
  std::string normal_off;
  int cost = -1;

  void Start() override;
  void Update() override;
  void OnClick();
  // The purchase can be made now: a game runs, coins enough and something to buy.
  bool IsPossible();
  // A game runs and there is something to buy: only coins may be lacking.
  bool IsAvailable();

  static std::string CostText(int cost) { return cost == GameTuning::kFullCost ? "FULL" : std::to_string(cost); }

 private:
  void Refresh();
  void ShowCost();
  std::optional<float> priceX_;  // where the cost label sits beside its coin
  bool priced_ = false;          // the cost shows: a game was running when it was last shown
};

}  // namespace kg
