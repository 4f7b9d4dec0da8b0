#include "ui/WaveBanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/EnemyManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/data/NumberFormat.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "progress/GameManager.h"

namespace kg {

namespace {
// The centre of a widget on the canvas: what "its world position" is for the interface.
Vector2 CanvasCentre(const GameObject& o) {
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) throw MissingReference(o.Name() + " has no RectTransform");
  return rect->CanvasRect().Center();
}
}  // namespace

float WaveBanner::PieceSize(float coins) {
  float v = coins > 1000 ? 1000.f : coins > 100 ? 100.f : coins > 10 ? 10.f : 1.f;
  return coins < v ? coins : v;
}

void WaveBanner::OnEnable() {
  GameManager& game = *GameManager::instance;
  int index = DataBase::PlayerState().indexGroup;
  const EnemyManager* waves = EnemyManager::instance.Get();
  title->text = waves && waves->NextIsBonus() ? "BONUS WAVE" : "WAVE " + std::to_string(index + 1);
  // The bonus grows by a factor per wave; from wave 916 at the default factor that passes the
  // largest float, so it stops there.
  coins = std::min(game.BonusWaveCoins * std::pow(game.FactorBonusWaveCoins, static_cast<float>(index - 1)),
                   std::numeric_limits<float>::max());
  bonus->text = "bonus " + NumberFormat::N1(coins);
  cntCoin = 0;
}

void WaveBanner::Update() {
  if (!GameManager::instance->IsGame()) coins = 0;  // the run has ended: the rest of its bonus with it
  if (coins <= 0) return;
  timeCoin -= Time::UnscaledDeltaTime();
  if (timeCoin > 0) return;
  float v = PieceSize(coins);
  coins -= v;
  timeCoin = 0.02f;
  SendPiece(v);
}

void WaveBanner::SendPiece(float value) {
  // A copy of the coin picture, laid out on the banner's own rectangle from its top left corner.
  const RectTransform& banner = *gameObject()->GetComponent<RectTransform>();
  Rect area = banner.LayoutRect();
  Vector2 from = CanvasCentre(*image->gameObject()), to = CanvasCentre(*targetCoins);
  GameObject* piece = GameObject::Create("Coin", gameObject());
  auto* rect = piece->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->sizeDelta = image->gameObject()->GetComponent<RectTransform>()->sizeDelta;
  rect->anchoredPosition = from - Vector2{area.x, area.y};
  auto* picture = piece->AddComponent<Image>();
  picture->sprite = image->sprite;
  picture->color = image->color;
  Vector2 start = rect->anchoredPosition, end = to - Vector2{area.x, area.y};
  Ref<GameObject> self = piece;
  Tweens::Custom(piece, 0.6f,
                 [rect, start, end](float t) { rect->anchoredPosition = Vector2::LerpUnclamped(start, end, t); })
      .SetEase(Ease::InBack)
      .SetUnscaled()
      .OnComplete([self, value] {
        if (GameManager::instance->IsGame()) {  // a lost run's bonus pays nothing
          GameManager::instance->AddMoney(value);
          GameEvents::OnBonusPaid.Invoke();
        }
        Destroy(self.Get());
      });
}

}  // namespace kg
