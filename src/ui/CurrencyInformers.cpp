/*
 * Keeps the coin and diamond counters in step with the player's balance. Each informer subscribes
 * to its GameManager event in Start and shows the balance once itself; every event then rereads
 * DataBase, and ShowCount writes the text before fitting the background to it.
 */
#include "ui/CurrencyInformers.h"

#include <array>
#include <cmath>

#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/data/NumberFormat.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/TextLayout.h"
#include "progress/GameManager.h"

namespace kg {

namespace {
constexpr std::array<float, 10> kWidths{78, 98, 112, 131, 150, 167, 184, 202, 220, 237};
// Room left beside the text inside its part of the background.
constexpr float kTextPadding = 24;
}  // namespace

float CounterWidth(size_t characters) {
  // Eleven characters or more fall back to the narrowest background.
  return characters >= 1 && characters <= kWidths.size() ? kWidths[characters - 1] : kWidths[0];
}

// The floor comes before formatting because {:.0f} rounds: 999.7 shows as 999, not 1000.
std::string CounterText(double value, float fontSize, float widest) {
  std::string digits = std::isfinite(value) ? Format("{:.0f}", std::floor(value)) : NumberFormat::F0(value);
  return FontMetrics::Interface().Measure(digits, fontSize) <= widest ? digits : NumberFormat::Compact(value);
}

void CurrencyCounter::ShowCount(double value) {
  txt->text = CounterText(value, txt->fontSize, widestText);
  float measured = FontMetrics::Interface().Measure(txt->text, txt->fontSize) + kTextPadding;
  // The measured width also covers long texts, for which CounterWidth returns only 78.
  bg->sizeDelta.x = iconClearance + std::max(CounterWidth(txt->text.size()), measured);
}

void CoinInformer::Start() {
  savePosThis = thisPos->anchoredPosition.y;
  // Must be saved before the first ChangeInformer, which starts from this scale and not the
  // current one, so quick successive changes don't compound the punch.
  saveiconScale = icon->gameObject()->LocalScale();
  GameManager::OnCoinsChanged.AddListener(this, [this] { ChangeInformer(); });
  ChangeInformer();
}

void CoinInformer::ChangeInformer() {
  ShowCount(std::floor(static_cast<double>(DataBase::PlayerState().money)));
  GameObject* punched = icon->gameObject();
  punched->SetLocalScale(saveiconScale * kPunch);
  Tweens::Scale(punched, saveiconScale, 0.2f).SetUnscaled();  // a purchase in the paused shop punches too
}

void DiamondInformer::Start() {
  savePosThis = thisPos->anchoredPosition.y;
  GameManager::OnDiamondChanged.AddListener(this, [this] { ChangeInformer(); });
  ChangeInformer();
}

void DiamondInformer::ChangeInformer() { ShowCount(DataBase::PlayerState().diamond); }

}  // namespace kg
