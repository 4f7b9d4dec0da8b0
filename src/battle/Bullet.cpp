/*
 * Init sets the target and damage; Update then chases the target's current position or, once it is
 * gone, follows the line stored by Init until the time is spent. Arrival and a shield both end in
 * Finish, which leaves the effect; a stopped game or a spent flight removes the bullet without
 * one.
 */
#include "battle/Bullet.h"

#include "battle/ITarget.h"
#include "battle/TargetManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"

namespace kg {

void Bullet::Init(GameObject* targetObject, float dmg) {
  target = targetObject;
  damage = dmg;
  direction = targetObject ? targetObject->Position() - gameObject()->Position() : Vector3::Zero();
}

void Bullet::Finish() {
  fx.Instantiate(gameObject()->Position());
  Destroy(gameObject());
}

void Bullet::Update() {
  if (kill) return;
  if (!GameManager::instance->IsGame()) {
    Destroy(gameObject());
    return;
  }
  GameObject* self = gameObject();
  float step = speed * Time::DeltaTime();
  if (GameObject* t = target.Get()) {
    Vector3 goal = t->Position();
    self->SetPosition(Vector3::MoveTowards(self->Position(), goal, step));
    // MoveTowards does not pass the goal, so even a long step ends within this distance.
    if (Vector3::Distance(self->Position(), goal) < 0.1f) {
      if (isExplosion)
        TargetManager::instance->DamageAllEnemy(self->Position(), rangeExplosion, damage);
      else if (auto* unit = t->GetComponent<ITarget>())
        unit->Damage(damage, true);
      Finish();
    }
    return;
  }
  // Counts down only without a target: at the defaults, 2 seconds at speed 20 give about 40 units.
  time -= Time::DeltaTime();
  if (time < 0) {
    Destroy(self);
    return;
  }
  self->SetPosition(self->Position() + direction.Normalized() * Time::DeltaTime() * speed);
}

void Bullet::OnTriggerEnter(Collider& other) {
  if (kill || other.gameObject()->Name() != "Shield") return;
  kill = true;
  Finish();
}

}  // namespace kg
