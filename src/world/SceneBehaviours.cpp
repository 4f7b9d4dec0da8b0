#include "world/SceneBehaviours.h"

#include "platform/engine/Random.h"
#include "world/Util.h"

namespace kg {

void UnitAnimator::Start() {
  animator = gameObject()->GetComponent<Animator>();
  if (startAnimation.empty()) return;
  // Units that start together fall out of step.
  Util::DelayCall(this, Random::Range(0.f, 1.f), [this] { animator->SetTrigger(startAnimation); });
}

void DestroyDelay::OnEnable() {
  if (rbFall) {
    RbOff();
    return;
  }
  // Shown again after hiding: the timer starts over.
  CancelInvoke("HideObject");
  CancelInvoke("DestroyObject");
  if (hide)
    Invoke("HideObject", delay, [this] { HideObject(); });
  else
    Invoke("DestroyObject", delay, [this] { DestroyObject(); });
}

void DestroyDelay::RbOff() {
  Util::DelayCall(this, 2.f, [this] {
    Ref<Collider>(gameObject()->GetComponent<Collider>())->isTrigger = true;
    Util::DelayCall(this, 0.5f, [this] { DestroyObject(); });
  });
}

void Billboard::LateUpdate() {
  // The camera's quaternion components, read as Euler degrees: always within 1 degree of upright.
  Quaternion q = Camera::main->gameObject()->Rotation();
  if (!SameBits(q, camera_)) camera_ = q, facing_ = Quaternion::Euler({q.x, q.y, q.z});
  gameObject()->SetRotation(facing_);
}

}  // namespace kg
