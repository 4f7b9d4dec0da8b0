// Gun: a hero's weapon (or, with `isEnemy`, one of the enemies' side). It picks a target among the
// other side's units within its distance, keeps firing at it until it is gone, and applies the run
// multipliers and timed bonuses to distance, rate of fire and damage. Each shot makes a bullet,
// flashes the muzzle, plays "Fire" and ejects one of ten reused casings.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class Animator;
class ParticleSystem;
class Player;

class Gun : public Behaviour {
 public:
  Template bullet;
  Ref<Player> hero;  // whose record (HeroSpec) gives the range, the time between shots and the damage
  bool isEnemy = false;
  int level = 0;  // the hero's level: a hero's shots are told with it (GameEvents::OnShot)
  Ref<GameObject> barrel;
  Ref<ParticleSystem> fx;
  Ref<Animator> animator;
  Ref<GameObject> bulletsContainer;  // optional: ten casings with rigid bodies
  Ref<GameObject> bullets_point;     // optional: where and which way casings fly out
  int current_bulet = 0;
  float curTimeAttack = 0.f;
  Ref<GameObject> curTarget;

  void Update() override;
  float GetDamage() const;
  float GetDmg() const;

 private:
  std::vector<GameObject*> inReach_;  // kept between searches, so that a search allocates nothing
  void Shot(GameObject* target);
};

}  // namespace kg
