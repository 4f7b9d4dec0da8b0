#include "battle/BattleLink.h"

#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"

namespace kg {

BattleLink& BattleLink::Instance() {
  static BattleLink battle;
  return battle;
}

void BattleLink::StartGame() {
  PlaceManager::instance->StartGame();
  EnemyManager::instance->StartGame();
}

void BattleLink::StartLose() { PlaceManager::instance->StartLose(); }
Vector3 BattleLink::AddPlayer(int level) { return PlaceManager::instance->AddPlayer(level); }
bool BattleLink::HasFreeSlot() const { return PlaceManager::instance->FreeSlot() >= 0; }
void BattleLink::AddSlot() { PlaceManager::instance->AddSlot(); }
void BattleLink::Merge() { PlaceManager::instance->Merge(); }
void BattleLink::AddPlayerHealth(float factor, bool isMax) { PlaceManager::instance->AddPlayerHealth(factor, isMax); }
int BattleLink::GetUnlockPlace() const { return PlaceManager::instance->GetUnlockPlace(); }
int BattleLink::PlacesCount() const { return PlaceManager::instance->PlacesCount(); }
int BattleLink::HeroesOnVessel() const { return static_cast<int>(PlaceManager::instance->players.size()); }
int BattleLink::HeroesInRegistry() const { return TargetManager::Count(TargetManager::players); }

void BattleLink::Lose() {
  TargetManager::instance->Clear();
  EnemyManager::instance->Lose();
}

}  // namespace kg
