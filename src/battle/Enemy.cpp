#include "battle/Enemy.h"

#include <cstdint>
#include <cstring>

#include "battle/Bullet.h"
#include "battle/HPBar.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"

namespace kg {

namespace {

// One step of the swell's return to rest. Every unit of one rest scale takes the same steps after
// every hit (each swell starts at 1.3 times it, and the frames' steps are equal), so a small table
// shared by all units keeps the steps worked out, found by all that a step is made of: most are looked
// up instead of worked out again. Slerp alone decides a step's result, so any step kept is the step.
Vector3 ReturnStep(const Vector3& now, const Vector3& rest, float t) {
  struct Step {
    Vector3 from, to, result;
    float t = -1;  // no step has a negative t
  };
  static Step steps[1024];
  uint32_t h = 0;
  for (float part : {now.x, now.y, now.z, rest.x, rest.y, rest.z, t}) {
    uint32_t bits = 0;
    std::memcpy(&bits, &part, sizeof bits);  // the browser build's library has no std::bit_cast
    h = (h ^ bits) * 0x9E3779B1u;
  }
  Step& step = steps[h >> 22];  // the top ten bits, the best mixed
  if (!SameBits(now, step.from) || !SameBits(rest, step.to) || !SameBits(t, step.t))
    step = {now, rest, Vector3::Slerp(now, rest, t), t};
  return step.result;
}

}  // namespace

void Enemy::Start() {
  health += static_cast<float>(GameManager::instance->AddAllEnemyHealth);
  maxHealh = health;
  TargetManager::Join(TargetManager::enemies, this);
  animator->speed = Random::Range(1.5f, 2.f);
  saveScale = gameObject()->LocalScale();
}

// Call it on an unhurt enemy: the scaled health also becomes the full mark, so earlier damage
// would lower the maximum.
void Enemy::CorrectBalance(float kHealth, float kDamage) {
  health *= kHealth;
  maxHealh = health;
  damage *= kDamage;
}

void Enemy::Update() {
  if (!GameManager::instance->IsGame()) return;
  GameObject* self = gameObject();
  float dt = Time::DeltaTime();
  if (shooting) {
    curTimeAttack -= dt;
    if (curTimeAttack <= 0) {
      TargetManager::instance->GetTarget(self->Position(), distanceAttack, true, inReach_);
      if (!inReach_.empty()) {
        for (int i = 0, j = 0; i < countShot; ++i, j = (j + 1) % static_cast<int>(inReach_.size()))
          PlayAnimation(inReach_[static_cast<size_t>(j)]);
        curTimeAttack = speedAttack;
      }
    }
  }
  const Vector3 now = self->LocalScale();
  const float t = std::min(10.f * dt, 1.f);
  if (!SameBits(now, scaleStep_.from) || !SameBits(saveScale, scaleStep_.to) || !SameBits(t, scaleStep_.t))
    scaleStep_ = {now, saveScale, ReturnStep(now, saveScale, t), t};
  self->SetLocalScale(scaleStep_.result);
  if (self->Position().z < dist_to_die) {
    Explosion();
    return;
  }
  self->SetLocalPosition(self->LocalPosition() + Vector3{0, 0, -1} * speed * dt);
}

void Enemy::PlayAnimation(GameObject* target) {
  if (!shooting) return;
  animator->Play("attack", 0);
  Ref<GameObject> aim = target;
  // The hero may be gone before the 0.15 s pass, so the routine holds a Ref, not a raw pointer.
  StartRoutine(0.15f, [this, aim] { Shot(aim.Get()); });
}

void Enemy::Shot(GameObject* target) {
  GameObject* shot = bullet.Instantiate(barrel->Position());
  shot->GetComponent<Bullet>()->Init(target, damage + static_cast<float>(GameManager::instance->AddAllEnemyDamage));
}

void Enemy::Explosion() {
  GameObject* self = gameObject();
  GameEvents::OnExplosion.Invoke(self->Position());
  deadFx.Instantiate(self->Position() - 2.f * self->Forward());
  PlaceManager::instance->DamagePlayers(self->Position(), rangeExplosion,
                                        damage + static_cast<float>(GameManager::instance->AddAllEnemyDamage));
  Dead();
}

void Enemy::Damage(float dmg, bool /*isHitEffect*/) {
  if (health <= 0) return;
  GameObject* self = gameObject();
  hpBar->Show(true);
  hpBar->SetProgress(health / maxHealh);
  self->SetLocalScale(saveScale * 1.3f);
  if (body) body->Flash();
  GameEvents::OnHit.Invoke(self->Position(), dmg, HitOn::enemy);
  health -= dmg;
  if (health > 0) return;
  GameManager& game = *GameManager::instance;
  for (int i = 0; static_cast<float>(i) < money; ++i) game.DropMoney(self->Position(), isDropCoin);
  int n = game.GetUpgradeLevel(UpgradeType::addMoney);
  for (int i = 0; i < n; ++i) game.DropMoney(self->Position(), isDropCoin);
  float v = (money + static_cast<float>(n)) * DataBase::PlayerState().Income * game.IncomeFactor();
  GameEvents::OnEnemyKilled.Invoke(self->Position(), v);
  deadFx.Instantiate(self->Position() - 2.f * self->Forward());
  Dead();
}

void Enemy::Dead() {
  GameEvents::OnEnemyDied.Invoke(gameObject()->Position());
  TargetManager::Leave(TargetManager::enemies, this);
  Destroy(gameObject());
}

}  // namespace kg
