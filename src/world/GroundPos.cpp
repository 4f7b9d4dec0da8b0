#include "world/GroundPos.h"

#include "platform/engine/Time.h"

namespace kg {

void GroundPos::Start() {
  GameObject* lean = GameObject::Create("emu");
  lean->SetParent(gameObject(), true);
  emu = lean;
}

void GroundPos::Update() {
  // No game time, no motion: placing and blending again would move the unit by float rounding every
  // frame, and a paused screen would never show the same picture twice.
  if (Time::DeltaTime() <= 0) return;
  GameObject* unit = gameObject();
  GameObject& target = emu.Checked();
  if (stickToGround) {
    Vector3 up = unit->Up();
    RaycastHit found;
    if (Physics::Raycast(unit->Position() + up * 10.f, -up, found, 100.f, layer)) {
      hit = found;
      // The pure tilt from world up to the normal: any turn about the vertical is dropped.
      target.SetRotation(Quaternion::FromToRotation(Vector3::Up(), hit.normal));
      unit->SetPosition(hit.point + up * 0.2f);
    }
  }
  unit->SetRotation(Quaternion::Lerp(unit->Rotation(), target.Rotation(), 10.f * Time::DeltaTime()));
  if (unit->Position().z < 5.f && stickToGround) {
    stickToGround = false;
    jumpTween = Tweens::MoveY(unit, 1.f, 1.f).SetEase(Ease::OutBack);
    jumpTween2 = Tweens::MoveX(unit, 0.f, 1.f);
  }
}

void GroundPos::OnDestroy() {
  jumpTween.Kill();
  jumpTween2.Kill();
}

}  // namespace kg
