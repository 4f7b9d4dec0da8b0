#include "ui/ButtonControl.h"

#include <cmath>

#include "core/DataBase.h"
#include "platform/Time.h"
#include "progress/GameManager.h"

namespace kg {

void ButtonControl::Start() {
  cost = GameManager::instance->GetCost(type);
  ShowCost();
  Refresh();
}

void ButtonControl::Update() {
  int c = GameManager::instance->GetCost(type);
  if (c != cost) {
    cost = c;
    ShowCost();
  }
  Refresh();
}

void ButtonControl::ShowCost() {
  textCost->text = CostText(cost);
  GameObject* coin = costIcon.Get();
  if (!coin) return;
  // FULL is no price: without its coin, centred on the button.
  bool full = cost == 1000;
  coin->SetActive(!full);
  if (auto* rect = textCost->gameObject()->GetComponent<RectTransform>()) {
    if (!priceX_) priceX_ = rect->anchoredPosition.x;
    rect->anchoredPosition.x = full ? 0.f : *priceX_;
  }
}

bool ButtonControl::IsPossible() {
  return DataBase::PlayerState().money >= static_cast<float>(cost) && GameManager::instance->IsAvailableUpdate(type);
}

void ButtonControl::Refresh() {
  if (IsPossible()) {
    sr->sprite = normal_on;
    float s = 1.f + 0.05f * std::sin(5.f * Time::GameTime());
    gameObject()->SetLocalScale({s, s, 0});
  } else {
    sr->sprite = normal_off;
    gameObject()->SetLocalScale({0.95f, 0.95f, 1});
  }
}

void ButtonControl::OnClick() {
  GameManager& game = *GameManager::instance;
  if (!game.IsGame()) return;
  if (!IsPossible()) return;
  game.RemoveMoney(cost);
  game.BuyUpgrade(type);
}

}  // namespace kg
