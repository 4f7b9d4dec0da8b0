#include "ui/CurrencyInformers.h"

#include <array>
#include <cmath>

#include "platform/NumberFormat.h"
#include "platform/Tween.h"
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {

namespace {

constexpr std::array<float, 10> kWidths{78, 98, 112, 131, 150, 167, 184, 202, 220, 237};

void ShowCount(Text& txt, RectTransform& bg, const std::string& text) {
  txt.text = text;
  bg.sizeDelta.x = CounterWidth(text.size());
}

}  // namespace

float CounterWidth(size_t characters) {
  // Eleven characters or more fall back to the narrowest background.
  return characters >= 1 && characters <= kWidths.size() ? kWidths[characters - 1] : kWidths[0];
}

void CoinInformer::Start() {
  savePosThis = thisPos->anchoredPosition.y;
  saveiconScale = icon->gameObject()->LocalScale();
  GameManager::OnCoinsChanged.AddListener(this, [this] { ChangeInformer(); });
  ChangeInformer();
}

void CoinInformer::ChangeInformer() {
  ShowCount(*txt, *bg, NumberFormat::F0(std::floor(static_cast<double>(DataBase::PlayerState().money))));
  GameObject* punched = icon->gameObject();
  punched->SetLocalScale(saveiconScale * 1.5f);
  Tweens::Scale(punched, saveiconScale, 0.2f);
}

void DiamondInformer::Start() {
  savePosThis = thisPos->anchoredPosition.y;
  GameManager::OnDiamondChanged.AddListener(this, [this] { ChangeInformer(); });
  ChangeInformer();
}

void DiamondInformer::ChangeInformer() {
  ShowCount(*txt, *bg, std::to_string(DataBase::PlayerState().diamond));
}

}  // namespace kg
