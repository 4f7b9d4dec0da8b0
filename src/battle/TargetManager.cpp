/*
 * Holds the lists of units that can be hit and answers range and total questions over them. Units
 * enter through Join and go through Leave; the range searches share one walk, ForEachInReach,
 * which GetTarget runs to the end and FirstTarget stops at its first match. Both lists are emptied
 * when the manager is destroyed and on a statics reset.
 */
#include "battle/TargetManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Statics.h"

namespace kg {

Ref<TargetManager> TargetManager::instance;
TargetList TargetManager::players;
TargetList TargetManager::enemies;
const Statics::OnReset resetTargetManager{"TargetManager", [] { TargetManager::ResetStatics(); },
                                          [] { return TargetManager::IsReset(); }};

void TargetManager::ResetStatics() {
  instance = nullptr;
  players.clear();
  enemies.clear();
}

bool TargetManager::IsReset() { return instance == nullptr && players.empty() && enemies.empty(); }

void TargetManager::Awake() { instance = this; }

// A level scene is ending: no unit of it may stay registered for the next scene to target or count.
void TargetManager::OnDestroy() {
  players.clear();
  enemies.clear();
}

// Stopping at the first match is enough because Join refuses duplicates; a unit not in the list
// changes nothing.
void TargetManager::Leave(TargetList& list, const ITarget* unit) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->Address() == unit) {
      list.erase(it);
      return;
    }
}

int TargetManager::Count(const TargetList& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const Ref<ITarget>& unit) { return unit.IsAlive(); }));
}

namespace {

// The objects of the units on `side` within `distanceAttack` of `pos` along z, in registry order,
// each passed to `take` until it returns false.
template <class Take>
void ForEachInReach(const TargetList& side, Vector3 pos, float distanceAttack, Take take) {
  for (const auto& unit : side) {
    if (!unit) continue;
    GameObject* object = unit->GetTransform();
    // Only z counts, and the limit is strict: from z 10 with a distance of 20, a unit at z 30 is
    // out of reach.
    if (std::abs(pos.z - object->Position().z) < distanceAttack && !take(object)) return;
  }
}

}  // namespace

std::vector<GameObject*> TargetManager::GetTarget(Vector3 pos, float distanceAttack, bool isEnemy) const {
  std::vector<GameObject*> result;
  GetTarget(pos, distanceAttack, isEnemy, result);
  return result;
}

void TargetManager::GetTarget(Vector3 pos, float distanceAttack, bool isEnemy, std::vector<GameObject*>& found) const {
  found.clear();
  // `isEnemy` is the side of the one asking: true searches the heroes, false the enemies.
  ForEachInReach(isEnemy ? players : enemies, pos, distanceAttack, [&](GameObject* object) {
    found.push_back(object);
    return true;
  });
}

GameObject* TargetManager::FirstTarget(Vector3 pos, float distanceAttack, bool isEnemy) const {
  GameObject* first = nullptr;
  ForEachInReach(isEnemy ? players : enemies, pos, distanceAttack, [&](GameObject* object) {
    first = object;
    return false;
  });
  return first;
}

void TargetManager::Clear() {
  players.clear();
  enemies.clear();
}

void TargetManager::DamageAllEnemy(Vector3 pos, float rangeExplosion, float damage) {
  // Hits are collected before any is dealt, since Damage may make a unit leave its list, as
  // Player::Dead does, and that would upset a walk over the list.
  std::vector<Ref<ITarget>> hit;
  for (const auto& unit : enemies)
    if (unit && Vector3::Distance(pos, unit->GetTransform()->Position()) < rangeExplosion) hit.push_back(unit);
  for (auto& unit : hit)
    if (unit) unit->Damage(damage, false);
}

float TargetManager::CalcAllHpPlayer() const {
  float sum = 0;
  for (const auto& unit : players)
    if (unit) sum += unit->GetHp();
  return sum;
}

float TargetManager::CalcAllDamagePlayer() const {
  float sum = 0;
  for (const auto& unit : players)
    if (unit) sum += unit->GetDmg();
  return sum;
}

}  // namespace kg
