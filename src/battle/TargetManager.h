// TargetManager: the two registries of units that can be hit, one per side, in joining order, and
// the questions the battle asks of them: units of the other side within a distance along z, the
// enemies an explosion reaches, the heroes' total health and damage. The lists are static: they
// outlive scene loads. A unit destroyed without leaving stays in its list as a dead entry, which every
// question skips. No per-frame work.
#pragma once

#include <vector>

#include "battle/ITarget.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kg {

using TargetList = std::vector<Ref<ITarget>>;

class TargetManager : public Behaviour {
 public:
  static Ref<TargetManager> instance;
  static TargetList players;
  static TargetList enemies;

  void Awake() override;
  void OnDestroy() override;

  // Scene objects of the other side's units whose |z - pos.z| < distanceAttack, in registry order.
  std::vector<GameObject*> GetTarget(Vector3 pos, float distanceAttack, bool isEnemy) const;
  // The same into `found` (emptied first), so that a caller asking every frame keeps one list.
  void GetTarget(Vector3 pos, float distanceAttack, bool isEnemy, std::vector<GameObject*>& found) const;
  // The first of those, or null: a hero turns to it without a list of all of them.
  GameObject* FirstTarget(Vector3 pos, float distanceAttack, bool isEnemy) const;
  void Clear();
  void DamageAllEnemy(Vector3 pos, float rangeExplosion, float damage);
  float CalcAllHpPlayer() const;
  float CalcAllDamagePlayer() const;

  // Joining and leaving; a unit is in a list at most once.
  template <class T>
  static void Join(TargetList& list, T* unit) {
    Ref<ITarget> ref(unit, static_cast<ITarget*>(unit));
    for (auto& r : list)
      if (r.Address() == ref.Address()) return;
    list.push_back(std::move(ref));
  }
  static void Leave(TargetList& list, const ITarget* unit);
  // The live units of a list.
  static int Count(const TargetList& list);
  static void ResetStatics();
  static bool IsReset();
};

}  // namespace kg
