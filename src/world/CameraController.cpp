#include "world/CameraController.h"

#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"

namespace kg {

Ref<CameraController> CameraController::instance;
const Statics::OnResetInstance resetCameraController{"CameraController::instance", CameraController::instance};

void CameraController::Update() {
  GameObject* followed = target.Get();
  if (!followed || followed->IsDestroyed()) return;
  const CameraSettings& s = Current();
  GameObject* self = gameObject();
  float dt = Time::DeltaTime();
  Vector3 p = self->Position();
  self->SetPosition(p + (followed->Position() + s.offset - p) * Mathf::Clamp01(2.f * dt));
  self->SetRotation(Quaternion::Lerp(self->Rotation(), Quaternion::Euler(s.rotation), 3.f * dt));
}

void CameraController::Snap(GameObject& to) {
  const CameraSettings& s = Current();
  gameObject()->SetPosition(to.Position() + s.offset);
  gameObject()->SetRotation(Quaternion::Euler(s.rotation));
}

void CameraController::SetTarget(GameObject* tr) {
  if (!tr) throw MissingReference("CameraController.SetTarget needs a target");
  Snap(*tr);
  target = tr;
}

void CameraController::ChangeCameraSettings(int val, bool isSet) {
  curSettings = val;
  if (isSet) Snap(target.Checked());
}

}  // namespace kg
