/*
 * Counts down to the next shot, looks for a target when it holds none, and fires. Update chooses
 * the target; Shot resets the wait, launches the bullet and then plays the effects. The hero's
 * record gives the base figures, which PlayerState and the run's factors scale.
 */
#include "battle/Gun.h"

#include "battle/Bullet.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"

namespace kg {

// Damage per second: 10 a shot every 0.5 seconds is 20.
float Gun::GetDamage() const { return hero->damage / hero->speedAttack; }
float Gun::GetDmg() const { return hero->damage; }

void Gun::Update() {
  const GameRun& run = *GameManager::instance;
  if (!run.IsGame()) return;
  curTimeAttack -= Time::DeltaTime();
  if (curTimeAttack > 0) return;
  // A held target is not measured again, so it stays the target even beyond the distance.
  if (!curTarget) {
    float d = hero->distanceAttack * DataBase::PlayerState().DistanceAttack * run.RangeFactor();
    TargetManager::instance->GetTarget(gameObject()->Position(), d, isEnemy, inReach_);
    if (inReach_.empty()) {
      // A random wait of up to half a second keeps an idle gun from searching every frame.
      curTimeAttack = Random::Range(0.f, 0.5f);
      return;
    }
    curTarget = inReach_[static_cast<size_t>(Random::Range(0, static_cast<int>(inReach_.size())))];
  }
  Shot(curTarget.Get());
}

void Gun::Shot(GameObject* target) {
  const GameRun& run = *GameManager::instance;
  PlayerState& state = DataBase::PlayerState();
  curTimeAttack = hero->speedAttack / state.SpeedAttack * run.ShotTimeFactor();
  GameObject* shot = bullet.Instantiate(barrel->Position());
  shot->GetComponent<Bullet>()->Init(target, run.DamageFactor() * (hero->damage * state.Damage));
  if (!isEnemy) GameEvents::OnShot.Invoke(level, barrel->Position());
  fx->Play();
  animator->Play("Fire", 0);
  // Cycles through 0 to 9, so the container needs ten children.
  current_bulet = current_bulet + 1 == 10 ? 0 : current_bulet + 1;
  if (!bulletsContainer || !bullets_point) return;
  GameObject* casing = bulletsContainer->GetChild(current_bulet);
  auto* body = casing->GetComponent<Rigidbody>();
  casing->SetPosition(bullets_point->Position());
  casing->SetActive(true);
  // The casing is reused, so its old motion is cleared before the new push.
  body->velocity = Vector3::Zero();
  body->AddForce(bullets_point->Forward() * 5.f);
}

}  // namespace kg
