#include "world/CameraController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"

namespace kg {

Ref<CameraController> CameraController::instance;
const Statics::OnResetInstance resetCameraController{"CameraController::instance", CameraController::instance};

void CameraController::Start() {
  // Unwatched (headless bot play) nothing reads the camera's pose: no drawing, no tap cast into the
  // world, no dump of the world. It still snaps when told to; only the per-frame glide is left out.
  glides_ = Engine::Current().Watched();
}

void CameraController::Update() {
  if (!glides_) return;
  GameObject* followed = target.Get();
  if (!followed || followed->IsDestroyed()) return;
  const CameraSettings& s = Current();
  GameObject* self = gameObject();
  float dt = Time::DeltaTime();
  Vector3 p = self->Position();
  self->SetPosition(p + (followed->Position() + s.offset - p) * Mathf::Clamp01(2.f * dt));
  self->SetRotation(Quaternion::Lerp(self->Rotation(), Aim(), 3.f * dt));
}

void CameraController::Snap(GameObject& to) {
  const CameraSettings& s = Current();
  gameObject()->SetPosition(to.Position() + s.offset);
  gameObject()->SetRotation(Aim());
}

Quaternion CameraController::Aim() {
  const Vector3& angles = Current().rotation;
  if (!aimKnown_ || !SameBits(angles, aimAngles_)) {
    aimAngles_ = angles;
    aim_ = Quaternion::Euler(angles);
    aimKnown_ = true;
  }
  return aim_;
}

void CameraController::SetTarget(GameObject* tr) {
  if (!tr) throw MissingReference("CameraController.SetTarget needs a target");
  Snap(*tr);
  target = tr;
}

void CameraController::ChangeCameraSettings(int val, bool isSet) {
  // Stored before the snap, which reads the new setting; without `isSet`, Update glides there
  // instead.
  curSettings = val;
  if (isSet) Snap(target.Checked());
}

}  // namespace kg
