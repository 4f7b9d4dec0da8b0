/*
 * Runs a hero from registration to death. Start scales health by the player's multiplier before
 * taking it as the maximum, then joins the target list; Update picks a direction on a timer and
 * turns the spine toward it; damage lowers health until Dead takes the hero out of the lists, the
 * record and the scene.
 */
#include "battle/Player.h"

#include "battle/Gun.h"
#include "battle/HPBar.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"

namespace kg {

void Player::Start() {
  health *= DataBase::PlayerState().Health;
  maxHealh = health;
  TargetManager::Join(TargetManager::players, this);
  gun = gameObject()->GetComponent<Gun>();
  if (Info) gun->level = Info->level;
}

float Player::GetDmg() { return damage; }

void Player::Update() {
  float dt = Time::DeltaTime();
  if (timerRotate > 0) {
    timerRotate -= dt;
  } else {
    // The target is looked up again only after 0.25 of game time; in between, the last direction
    // stands.
    timerRotate = 0.25f;
    Vector3 p = gameObject()->Position();
    if (GameObject* first = TargetManager::instance->FirstTarget({p.x, 0, p.z}, distanceAttack, false); !first) {
      targetDirection = {0, 0, 30};
      speed_r = 1;
    } else {
      targetDirection = first->Position() - spine->Position();
      speed_r = 10;
    }
  }
  if (dt <= 0) return;  // no game time, no turn: a rotation made again from its own forward moves by rounding
  GameObject& upper = spine.Checked();
  const float step = speed_r * dt;
  if (upper.PoseVersion() == still_.pose && SameBits(targetDirection, still_.direction) && SameBits(step, still_.step))
    return;
  const uint64_t before = upper.LocalVersion();
  Vector3 facing = Vector3::RotateTowards(upper.Forward(), targetDirection, step, 0);
  Vector3 flat{facing.x, 0, facing.z};
  // A nearly vertical facing has no usable heading once flattened, so the spine then keeps its
  // rotation.
  if (flat.SqrMagnitude() > 1e-8f) upper.SetRotation(Quaternion::LookRotation(flat, Vector3::Up()));
  still_ = upper.LocalVersion() == before ? StillTurn{upper.PoseVersion(), targetDirection, step} : StillTurn{};
}

void Player::Damage(float dmg, bool isHitEffect) {
  if (health <= 0) return;
  GameManager& game = *GameManager::instance;
  if (game.IsShielded() || game.IsBlockMerge) return;
  hpBar->Show(true);
  hpBar->SetProgress(health / maxHealh);
  Vector3 pos = gameObject()->Position();
  if (isHitEffect)
    game.HitEffect(pos + Vector3{0, 1, 0});
  else
    game.SmokeEffect(pos + Vector3{0, 1, 0});
  game.ShipDamage();
  GameEvents::OnHit.Invoke(pos, dmg, HitOn::hero);
  health -= dmg;
  hpBar->SetProgress(health / maxHealh);
  if (health <= 0) Dead();
}

void Player::AddHealth(float val) {
  // A `val` of 1.25 with a maximum of 200 adds 50, and the result is capped at 200.
  health = std::min(maxHealh, health + (val - 1.f) * maxHealh);
  hpBar->SetProgress(health / maxHealh);
}

void Player::AddMaxHealth(float val) {
  health *= val;
  maxHealh *= val;
  hpBar->SetProgress(health / maxHealh);
}

// The hero leaves the lists and the record before ChechLose runs, so it is no longer counted
// there.
void Player::Dead() {
  TargetManager::Leave(TargetManager::players, this);
  PlaceManager::instance->ClearSlot(Slot, false);
  PlaceManager::instance->RemovePlayer(this);
  Destroy(gameObject());
  GameManager::instance->ChechLose();
}

}  // namespace kg
