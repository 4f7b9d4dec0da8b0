/*
 * Defines the static events and registers their reset under one name. A single helper walks the
 * whole set, so clearing the listeners and checking that none are left cover the same events. An
 * event added to the header needs both a definition here and a line in that helper; without the
 * line its listeners outlast a reset and the check does not notice.
 */
#include "core/GameEvents.h"

#include "platform/engine/Statics.h"

namespace kg {

Event<int, Vector3> GameEvents::OnShot;
Event<Vector3, float, HitOn> GameEvents::OnHit;
Event<Vector3, float> GameEvents::OnEnemyKilled;
Event<Vector3> GameEvents::OnExplosion;
Event<Vector3> GameEvents::OnEnemyDied;
Event<int, int> GameEvents::OnHeroPlaced;
Event<int> GameEvents::OnSlotOpened;
Event<int> GameEvents::OnMerge;
Event<int, int> GameEvents::OnMergeDone;
Event<int, bool> GameEvents::OnWaveStarted;
Event<> GameEvents::OnWaveEnded;
Event<ButtonControlType> GameEvents::OnPurchase;
Event<UpgradeType> GameEvents::OnUpgradeBought;
Event<CardType> GameEvents::OnCardChosen;
Event<> GameEvents::OnLoss;
Event<> GameEvents::OnWin;
Event<bool> GameEvents::OnPickup;
Event<Vector3, bool> GameEvents::OnCollecting;
Event<> GameEvents::OnWindBack;
Event<bool> GameEvents::OnPopup;
Event<> GameEvents::OnButtonTap;
Event<> GameEvents::OnBonusPaid;
// Stands below the events because statics of one source file are initialized in order, so the
// events exist before this registration does.
const Statics::OnReset resetGameEvents{"GameEvents", [] { GameEvents::ResetStatics(); },
                                       [] { return GameEvents::IsReset(); }};

namespace {
// Calls `f` on every event, of whatever arguments.
template <class F>
void ForEachEvent(F&& f) {
  f(GameEvents::OnShot);
  f(GameEvents::OnHit);
  f(GameEvents::OnEnemyKilled);
  f(GameEvents::OnExplosion);
  f(GameEvents::OnEnemyDied);
  f(GameEvents::OnHeroPlaced);
  f(GameEvents::OnSlotOpened);
  f(GameEvents::OnMerge);
  f(GameEvents::OnMergeDone);
  f(GameEvents::OnWaveStarted);
  f(GameEvents::OnWaveEnded);
  f(GameEvents::OnPurchase);
  f(GameEvents::OnUpgradeBought);
  f(GameEvents::OnCardChosen);
  f(GameEvents::OnLoss);
  f(GameEvents::OnWin);
  f(GameEvents::OnPickup);
  f(GameEvents::OnCollecting);
  f(GameEvents::OnWindBack);
  f(GameEvents::OnPopup);
  f(GameEvents::OnButtonTap);
  f(GameEvents::OnBonusPaid);
}
}  // namespace

void GameEvents::ResetStatics() {
  ForEachEvent([](auto& event) { event.Clear(); });
}

bool GameEvents::IsReset() {
  bool empty = true;
  // The lambda is generic because the events differ in their argument types. One event that still
  // has a listener makes the result false, and the && keeps it false whatever the later ones
  // report.
  ForEachEvent([&empty](const auto& event) { empty = empty && event.Empty(); });
  return empty;
}

}  // namespace kg
