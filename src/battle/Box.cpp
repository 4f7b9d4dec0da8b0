/*
 * Moves, spins and wears down one obstacle. Start records the full health and the rest scale and
 * enters the box among the enemies; Update then drifts it and eases its scale back to rest. Damage
 * swells it and lowers its health and, at zero, pays out and calls Dead, which takes it off the
 * registry and destroys the object.
 */
#include "battle/Box.h"

#include "battle/HPBar.h"
#include "battle/TargetManager.h"
#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"

namespace kg {

void Box::Start() {
  maxHealh = health;
  TargetManager::Join(TargetManager::enemies, this);
  if (!isRock) {
    float x = Random::Range(0.f, 360.f), y = Random::Range(0.f, 360.f), z = Random::Range(0.f, 360.f);
    gameObject()->SetRotation(Quaternion::Euler({x, y, z}));
  }
  random_rotation = Random::Range(15.f, 50.f);
  saveScale = gameObject()->LocalScale();
}

void Box::Update() {
  GameObject* self = gameObject();
  const float dt = Time::DeltaTime();
  self->SetLocalPosition(self->LocalPosition() + Vector3{0, 0, -1} * random_speed * dt);
  // Covers ten times dt of the way back each frame: at dt 0.02 that is a fifth, so a swell of 1.3
  // drops to about 1.24.
  self->SetLocalScale(Vector3::Slerp(self->LocalScale(), saveScale, dt * 10.f));
  if (!isRock) self->Rotate(self->Up(), random_rotation * dt);
  // The object stays and this runs again on every later frame, so Leave has to accept a unit that
  // has already left.
  if (self->Position().z <= -10.f) TargetManager::Leave(TargetManager::enemies, this);
}

void Box::Damage(float dmg, bool /*isHitEffect*/) {
  // A box already at zero ignores further hits, so its drops and effect come once.
  if (health <= 0) return;
  hpBar->Show(true);
  hpBar->SetProgress(health / maxHealh);
  GameObject* self = gameObject();
  if (damagepart) {
    // Debris is for the eye alone (none where nothing watches); its throw is drawn all the same, so
    // that the game's random numbers run as in a watched game.
    GameObject* piece = damagepart.Instantiate(self->Position());
    float fx = Random::Range(-10.f, 10.f), fy = Random::Range(15.f, 20.f), fz = Random::Range(-10.f, 10.f);
    int tx = Random::Range(-360, 360), ty = Random::Range(-360, 360), tz = Random::Range(-360, 360);
    if (piece) {
      auto& body = Ref<Rigidbody>(piece->GetComponent<Rigidbody>()).Checked();
      body.AddForce({fx, fy, fz});
      body.AddTorque({static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tz)});
    }
  }
  // Set from the rest scale, not the current one, so quick hits do not add up: two in a row give
  // 1.3 times, not 1.69.
  self->SetLocalScale(saveScale * 1.3f);
  if (auto* model = self->GetComponent<MeshRenderer>()) model->Flash();
  GameEvents::OnHit.Invoke(self->Position(), dmg, HitOn::obstacle);
  health -= dmg;
  if (health > 0) return;
  if (!isRock) {
    GameManager& game = *GameManager::instance;
    if (dropCoin)
      for (int i = 0; i < dropCoinsNum; ++i) game.DropMoney(self->Position(), true);
    else
      for (int i = 0; i < dropDiamandsNum; ++i) game.DropMoney(self->Position(), false);
  }
  deadFx.Instantiate(self->Position() + Vector3{0, 0, -2});
  Dead();
}

void Box::Dead() {
  TargetManager::Leave(TargetManager::enemies, this);
  Destroy(gameObject());
}

}  // namespace kg
