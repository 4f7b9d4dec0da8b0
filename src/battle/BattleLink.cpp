/*
 * Forwards each call to the vessel, the wave director or the target registry and keeps no state of
 * its own. The three references must be set before the calls that use them.
 */
#include "battle/BattleLink.h"

#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"

namespace kg {

void BattleLink::StartGame() {
  places->StartGame();
  waves->StartGame();
}

void BattleLink::StartLose() { places->StartLose(); }
Vector3 BattleLink::AddPlayer(int level) { return places->AddPlayer(level); }
// FreeSlot gives a negative number when no slot can take a hero.
bool BattleLink::HasFreeSlot() const { return places->FreeSlot() >= 0; }
void BattleLink::AddSlot() { places->AddSlot(); }
void BattleLink::Merge() { places->Merge(); }
void BattleLink::AddPlayerHealth(float factor, bool isMax) { places->AddPlayerHealth(factor, isMax); }
int BattleLink::GetUnlockPlace() const { return places->GetUnlockPlace(); }
int BattleLink::PlacesCount() const { return places->PlacesCount(); }
int BattleLink::HeroesOnVessel() const { return static_cast<int>(places->players.size()); }
int BattleLink::HeroesInRegistry() const { return TargetManager::Count(TargetManager::players); }

void BattleLink::Lose() {
  targets->Clear();
  waves->Lose();
}

}  // namespace kg
