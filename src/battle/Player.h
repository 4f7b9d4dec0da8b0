// Player: a hero on a slot of the vessel. Its Gun does the shooting; the hero keeps its health, turns
// its upper body toward the earliest-registered enemy in reach, takes damage with effects (unless the
// shield runs or a merge is under way), heals, and dies.
#pragma once

#include <memory>

#include "battle/ITarget.h"
#include "battle/UnitRecords.h"
#include "core/PlayerState.h"
#include "platform/engine/Behaviour.h"

namespace kg {

class Gun;
class HPBar;

// Its level's record (HeroSpec) is its tuning and its gun's; its health changes as it plays.
class Player : public Behaviour, public ITarget, public HeroSpec {
 public:
  Ref<GameObject> spine;
  Ref<HPBar> hpBar;
  float timerRotate = 0.f;
  Vector3 targetDirection;
  float speed_r = 0.f;
  std::shared_ptr<UnitItem> Info;  // the same record the player record holds
  int Slot = 0;
  float maxHealh = 0.f;
  Ref<Gun> gun;

  float Power() const { return power; }

  void Start() override;
  void Update() override;
  void Damage(float dmg, bool isHitEffect) override;
  GameObject* GetTransform() override { return gameObject(); }
  float GetHp() override { return health; }
  float GetDmg() override;
  void AddHealth(float val);
  void AddMaxHealth(float val);

 private:
  // The last turn, if it left the spine as it was: while the spine keeps that pose and the same turn is
  // asked of it, the turn leaves it as it is again, and is not worked out.
  struct StillTurn {
    uint64_t pose = ~uint64_t{0};  // the spine's PoseVersion
    Vector3 direction;
    float step = 0;
  } still_;
  void Dead();
};

}  // namespace kg
