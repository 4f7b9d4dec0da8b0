// Enemy: one unit of a wave. It walks toward the vessel, shoots heroes within its distance along z,
// and blows up among the heroes when it reaches the vessel. Hit, it shows its bar, swells and shows the
// damage; killed, it drops its pickups, shows what they pay, leaves a death effect and counts a kill.
#pragma once

#include <vector>

#include "battle/ITarget.h"
#include "battle/UnitRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class Animator;
class MeshRenderer;
class HPBar;

// Its kind's record (EnemySpec) is its tuning; health, damage and money change as it plays.
class Enemy : public Behaviour, public ITarget, public EnemySpec {
 public:
  Ref<Animator> animator;
  Ref<MeshRenderer> body;  // its model, flashed by a hit
  Template deadFx;
  Ref<HPBar> hpBar;
  Template bullet;
  Ref<GameObject> barrel;
  float curTimeAttack = 0.f;
  float maxHealh = 0.f;
  Vector3 saveScale;

  float Power() const { return power; }
  float Money() const { return money; }
  bool IsBoss() const { return isBoss; }

  void Start() override;
  void Update() override;
  void Damage(float dmg, bool isHitEffect) override;
  GameObject* GetTransform() override { return gameObject(); }
  float GetHp() override { return health; }
  float GetHealth() const { return health; }
  float GetDmg() override { return damage; }
  void CorrectBalance(float kHealth, float kDamage);
  void AddMoney(float cnt) { money += cnt; }
  void Dead();

 private:
  std::vector<GameObject*> inReach_;  // kept between searches, so that a search allocates nothing
  // The last step of the swell's return to saveScale: a unit at rest asks the same one every frame.
  struct ScaleStep {
    Vector3 from, to, result;
    float t = -1;
  } scaleStep_;
  void PlayAnimation(GameObject* target);
  void Shot(GameObject* target);
  void Explosion();
};

}  // namespace kg
