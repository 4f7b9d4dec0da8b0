// Box: a destructible obstacle, a crate or (with `isRock`) a rock. It joins the enemies of the target
// registry so that the heroes' guns aim at it like at an enemy, and never attacks. A hit shows its bar,
// throws a piece of debris and makes it pop; destroyed, a crate drops coins or diamonds, and every box
// leaves an effect. Crates stand at a random angle and spin slowly. Past the vessel (world z -10 or
// less) a box can no longer be targeted. Runs in the per-frame update.
#pragma once

#include "battle/ITarget.h"
#include "battle/UnitRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class HPBar;

// Its kind's record (ObstacleSpec) is its tuning: `isRock` (no random angle, no spin, no drops),
// `dropCoin` (coins, else diamonds) and how many; its health runs down as it is hit.
class Box : public Behaviour, public ITarget, public ObstacleSpec {
 public:
  Ref<HPBar> hpBar;
  Template deadFx;
  Template damagepart;        // debris thrown on every hit; may be empty
  float timerReaction = 0.f;  // kept for the scene; not read
  float maxHealh = 0.f;
  Vector3 saveScale;
  float random_speed = 0.f;     // drift along -z; nothing sets it
  float random_rotation = 0.f;  // spin, degrees per second

  void Start() override;
  void Update() override;

  void Damage(float dmg, bool isHitEffect) override;
  GameObject* GetTransform() override { return gameObject(); }
  float GetHp() override { return health; }
  float GetDmg() override { return 0.f; }
  void Dead();
};

}  // namespace kg
