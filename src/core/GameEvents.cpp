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
Event<int, bool> GameEvents::OnWaveStarted;
Event<> GameEvents::OnWaveEnded;
Event<ButtonControlType> GameEvents::OnPurchase;
Event<UpgradeType> GameEvents::OnUpgradeBought;
Event<CardType> GameEvents::OnCardChosen;
Event<> GameEvents::OnLoss;
Event<> GameEvents::OnWin;
Event<bool> GameEvents::OnPickup;
Event<> GameEvents::OnWindBack;
Event<bool> GameEvents::OnPopup;
Event<> GameEvents::OnButtonTap;
Event<> GameEvents::OnBonusPaid;
const Statics::OnReset resetGameEvents{[] { GameEvents::ResetStatics(); }};

void GameEvents::ResetStatics() {
  OnShot.Clear();
  OnHit.Clear();
  OnEnemyKilled.Clear();
  OnExplosion.Clear();
  OnEnemyDied.Clear();
  OnHeroPlaced.Clear();
  OnSlotOpened.Clear();
  OnMerge.Clear();
  OnWaveStarted.Clear();
  OnWaveEnded.Clear();
  OnPurchase.Clear();
  OnUpgradeBought.Clear();
  OnCardChosen.Clear();
  OnLoss.Clear();
  OnWin.Clear();
  OnPickup.Clear();
  OnWindBack.Clear();
  OnPopup.Clear();
  OnButtonTap.Clear();
  OnBonusPaid.Clear();
}

}  // namespace kg
