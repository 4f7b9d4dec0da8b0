#include "battle/Enemy.h"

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

void Enemy::Start() {
  health += static_cast<float>(GameManager::instance->AddAllEnemyHealth);
  maxHealh = health;
  TargetManager::Join(TargetManager::enemies, this);
  animator->speed = Random::Range(1.5f, 2.f);
  saveScale = gameObject()->LocalScale();
}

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
    scaleStep_ = {now, saveScale, Vector3::Slerp(now, saveScale, t), t};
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
