#include "world/Coin.h"

#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"

namespace kg {

namespace {
const Vector3 kCollectionPoint{0, 0, -2};
}

void Coin::Start() {
  rb->AddForce(Vector3::Up() * 10.f);
  float x = Random::Range(0.f, 360.f), y = Random::Range(0.f, 360.f), z = Random::Range(0.f, 360.f);
  rb->AddTorque({x, y, z});
}

void Coin::OnCollisionEnter(const Collision& contact) {
  if (isGet || contact.gameObject->Layer() != Layers::NameToLayer("Ground")) return;
  isGet = true;
  rb->isKinematic = true;
  rb->contactMask = 0;  // landed, it has nothing more to meet: physics stops looking for its contacts
  rb->velocity = Vector3::Zero();
  rb->angularVelocity = Vector3::Zero();
  Tweens::Rotate(gameObject(), {0, 0, 0}, 0.3f);
}

void Coin::Update() {
  if (!isGet || isDone || !GameManager::instance->IsGame()) return;
  GameObject* self = gameObject();
  Vector3 p = self->Position();
  p.z -= 3.f * Time::DeltaTime();
  self->SetPosition(p);
  if (p.z < 9.f) Done();
}

void Coin::Done() {
  if (isDone) return;
  isDone = true;
  // The interface shows it flying to its counter (GameEvents::OnCollecting); its own flight is unseen.
  if (auto* model = gameObject()->GetComponent<MeshRenderer>()) model->visible = false;
  GameEvents::OnCollecting.Invoke(gameObject()->Position(), isCoin);
  Ref<Coin> self = this;
  Tweens::Move(gameObject(), kCollectionPoint, 0.3f).OnComplete([self] {
    GameManager& game = *GameManager::instance;
    if (game.IsGame()) {  // a lost (or won) run has ended: its pickups pay nothing
      if (self->isCoin)
        game.AddMoney(1);
      else
        game.AddDiamond(1);
      GameEvents::OnPickup.Invoke(self->isCoin);
    }
    Destroy(self->gameObject());
  });
}

}  // namespace kg
