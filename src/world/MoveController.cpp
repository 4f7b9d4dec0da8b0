/*
 * While active, an update moves the object toward one way point and picks the next on arrival;
 * distance left over in that frame is dropped.
 */
#include "world/MoveController.h"

#include "platform/engine/Time.h"

namespace kg {

void MoveController::Update() {
  if (!isActivate_ || positions.size() < 2) return;
  GameObject* self = gameObject();
  Vector3 t = positions.at(static_cast<size_t>(curIndex)).Checked().Position();
  if (isLook_ && t != self->Position())
    self->SetRotation(Quaternion::LookRotation(t - self->Position(), Vector3::Up()));
  self->SetPosition(Vector3::MoveTowards(self->Position(), t, speed * Time::DeltaTime()));
  if (Vector3::Distance(self->Position(), t) < 0.01f) Advance();
}

void MoveController::Advance() {
  const int count = static_cast<int>(positions.size());
  if (isForward) {
    if (++curIndex < count) return;
    // With three points, index 3 is past the end, so the path turns to 1; with two it turns to 0.
    curIndex = count - 2;
    isForward = false;
  } else {
    if (--curIndex >= 0) return;
    curIndex = 1;
    isForward = true;
  }
  if (!isEndStop) return;
  // Cleared before the callback, which may therefore set it again.
  isActivate_ = false;
  if (onComplete_) onComplete_();
}

}  // namespace kg
