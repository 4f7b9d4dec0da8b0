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
  // Placing the unit moves it and keeps its rotation: read once, it holds until the blend below.
  const Quaternion rotation = unit->Rotation();
  const float t = 10.f * Time::DeltaTime();
  bool landed = false, settled = false;
  if (stickToGround) {
    const Vector3& up = UpFor(rotation);
    // The ground tiles' top faces answer first (into the last hit, which only a hit changes); ground
    // that is no tile's is found by the ray.
    const Vector3 from = unit->Position() + up * 10.f;
    RaycastHit found;
    landed = GroundSurface::Raycast(from, sight_.aim, hit, 100.f, layer);
    if (!landed && Physics::Raycast(from, -up, found, 100.f, layer)) hit = found, landed = true;
    if (landed) {
      settled = Settled(*unit, target, hit.normal, rotation, t);
      if (!settled) LeanTo(target, hit.normal, rotation);
      unit->SetPosition(hit.point + up * 0.2f);
    }
  }
  if (!settled) {
    // emu's world rotation, made as the engine derives a child's from its parent's, without deriving emu.
    unit->SetRotation(BlendToward(rotation, rotation * target.LocalRotation(), t));
    if (landed) {
      turn_.parentRotation = ParentRotation(*unit);  // field by field, as in BlendToward
      turn_.local = unit->LocalRotation();
      turn_.parent = unit->Parent();
      turn_.t = t;
    }
    turn_.set = landed;
  }
  if (unit->Position().z < 5.f && stickToGround) {
    stickToGround = false;
    jumpTween = Tweens::MoveY(unit, 1.f, 1.f).SetEase(Ease::OutBack);
    jumpTween2 = Tweens::MoveX(unit, 0.f, 1.f);
  }
}

const Vector3& GroundPos::UpFor(const Quaternion& rotation) {
  if (!sight_.set || !SameBits(rotation, sight_.rotation)) {
    sight_.rotation = rotation;  // field by field, as in BlendToward
    sight_.up = rotation * Vector3::Up();
    sight_.aim.Along(-sight_.up);
    sight_.set = true;
  }
  return sight_.up;
}

Quaternion GroundPos::ParentRotation(const GameObject& unit) {
  return unit.Parent() ? unit.Parent()->Rotation() : Quaternion::Identity();
}

// The lean as LeanTo last left it, and the turn as the last landed frame left it: the same lean from
// the same rotation, blended at the same step under the same parent rotation, comes to the rotation
// the unit already has.
bool GroundPos::Settled(const GameObject& unit, const GameObject& target, const Vector3& normal,
                        const Quaternion& rotation, float t) const {
  return turn_.set && SameBits(normal, lean_.normal) && SameBits(rotation, lean_.under) &&
         SameBits(target.LocalRotation(), lean_.local) && SameBits(t, turn_.t) && unit.Parent() == turn_.parent &&
         SameBits(unit.LocalRotation(), turn_.local) && SameBits(ParentRotation(unit), turn_.parentRotation);
}

// The pure tilt from world up to the normal: any turn about the vertical is dropped.
void GroundPos::LeanTo(GameObject& target, const Vector3& normal, const Quaternion& unitRotation) {
  if (lean_.set && SameBits(normal, lean_.normal) && SameBits(unitRotation, lean_.under) &&
      SameBits(target.LocalRotation(), lean_.local))
    return;  // the same world rotation under the same parent rotation: the same local rotation
  if (!lean_.set || !SameBits(normal, lean_.normal)) lean_.tilt = Quaternion::FromToRotation(Vector3::Up(), normal);
  target.SetRotation(lean_.tilt);
  lean_.normal = normal;  // field by field, as in BlendToward
  lean_.under = unitRotation;
  lean_.local = target.LocalRotation();
  lean_.set = true;
}

const Quaternion& GroundPos::BlendToward(const Quaternion& from, const Quaternion& to, float t) {
  if (!blend_.set || !SameBits(from, blend_.from) || !SameBits(to, blend_.to) || !SameBits(t, blend_.t)) {
    // Field by field: a whole new Blend would go through the stack, and reading it back waits on that.
    blend_.from = from;
    blend_.to = to;
    blend_.result = Quaternion::Lerp(from, to, t);
    blend_.t = t;
    blend_.set = true;
  }
  return blend_.result;
}

void GroundPos::OnDestroy() {
  // The tweens must not go on moving a destroyed unit.
  jumpTween.Kill();
  jumpTween2.Kill();
}

}  // namespace kg
