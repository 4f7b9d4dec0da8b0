// Enemy: one unit of a wave. It walks toward the vessel, shoots heroes within its distance along z,
// and blows up among the heroes when it reaches the vessel. Hit, it shows its bar, swells and shows the
// damage; killed, it drops its pickups, shows what they pay, leaves a death effect and counts a kill.
#pragma once

#include "battle/ITarget.h"
#include "platform/Behaviour.h"
#include "platform/Template.h"

namespace kg {

class Animator;
class HPBar;

class Enemy : public Behaviour, public ITarget {
 public:
  float health = 10.f;
  float dist_to_die = 2.f;
  bool shooting = true;
  Ref<Animator> animator;
  Template deadFx;
  Ref<HPBar> hpBar;
  bool isDropCoin = true;
  float power = 1.f;
  float money = 1.f;
  bool isBoss = false;
  Template bullet;
  float distanceAttack = 15.f;
  float speedAttack = 1.f;
  float damage = 1.f;
  float rangeExplosion = 10.f;
  int countShot = 1;
  Ref<GameObject> barrel;
  float curTimeAttack = 0.f;
  float speed = 5.f;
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
  void PlayAnimation(GameObject* target);
  void Shot(GameObject* target);
  void Explosion();
};

}  // namespace kg
