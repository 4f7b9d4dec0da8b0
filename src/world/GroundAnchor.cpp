/*
 * Casts one downward ray on the first update outside the lost state, and its result settles the
 * object's parent and height for good.
 */
#include "world/GroundAnchor.h"

#include "core/DataBase.h"
#include "platform/physics/Physics.h"

namespace kg {

void GroundAnchor::Update() {
  if (anchored_ || DataBase::PlayerState().IsLose) return;
  anchored_ = true;
  GameObject* self = gameObject();
  RaycastHit hit;
  // From 50 above, 200 long: reaches 150 below the object, and finds ground it is sunk in.
  if (!Physics::Raycast(self->Position() + Vector3::Up() * 50.f, Vector3::Down(), hit, 200.f, layer)) {
    self->SetParent(nullptr, true);
    return;
  }
  GameObject* ground = hit.collider->gameObject();
  self->SetParent(ground->Parent() ? ground->Parent() : ground, true);
  // World height: ground at 2 with lift 0.5 gives 2.5.
  self->SetPosition({self->Position().x, hit.point.y + lift, self->Position().z});
}

}  // namespace kg
