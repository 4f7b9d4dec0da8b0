#include "ui/ButtonControl.h"

#include <cmath>

#include "core/DataBase.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"

namespace kg {

void ButtonControl::Start() {
  cost = GameManager::instance->GetCost(type);
  priced_ = GameManager::instance->IsGame();
  ShowCost();
  Refresh();
}

void ButtonControl::Update() {
  int c = GameManager::instance->GetCost(type);
  bool running = GameManager::instance->IsGame();
  if (c != cost || running != priced_) {
    cost = c;
    priced_ = running;
    ShowCost();
  }
  Refresh();
}

void ButtonControl::ShowCost() {
  textCost->text = CostText(cost);
  // With no game running (after a loss, under its popup) a tap buys nothing: no price shows.
  textCost->gameObject()->SetActive(priced_);
  GameObject* coin = costIcon.Get();
  if (!coin) return;
  // FULL is no price: without its coin, centred on the button.
  bool full = cost == GameTuning::kFullCost;
  coin->SetActive(priced_ && !full);
  if (auto* rect = textCost->gameObject()->GetComponent<RectTransform>()) {
    if (!priceX_) priceX_ = rect->anchoredPosition.x;
    rect->anchoredPosition.x = full ? 0.f : *priceX_;
  }
}

// The coins first: they are the cheap part, and most frames lack them (the bot and the player buy as
// soon as they can), so the slots and the line-up are looked at only when the coins are there.
bool ButtonControl::IsPossible() { return DataBase::PlayerState().money >= static_cast<float>(cost) && IsAvailable(); }

bool ButtonControl::IsAvailable() {
  GameManager& game = *GameManager::instance;
  return game.IsGame() && game.IsAvailableUpdate(type);
}

void ButtonControl::Refresh() {
  if (IsPossible()) {
    sr->sprite = normal_on;
    // Swings between 0.95 and 1.05, one pulse in about 1.26 s of game time (2π / 5).
    float s = 1.f + 0.05f * std::sin(5.f * Time::GameTime());
    gameObject()->SetLocalScale({s, s, 0});
  } else {
    sr->sprite = normal_off;
    gameObject()->SetLocalScale({0.95f, 0.95f, 1});
  }
}

void ButtonControl::OnClick() {
  if (!IsPossible()) return;
  GameManager& game = *GameManager::instance;
  game.RemoveMoney(cost);
  game.BuyUpgrade(type);
}

}  // namespace kg
