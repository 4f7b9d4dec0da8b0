// GroundPos: keeps a walking unit on uneven ground. While ground-bound it stands the unit on the
// surface below it and leans it softly to the slope; within 5 units of the vessel's line (world z
// below 5) it leaves the ground for good with one jump onto the centre line at height 1. Runs in the
// per-frame update, only in frames that advance game time; the jump is two tweens.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Physics.h"
#include "world/GroundSurface.h"

namespace kg {

class GroundPos : public Behaviour {
 public:
  uint32_t layer = 0;    // layers that count as ground
  Ref<GameObject> body;  // set in the scene; nothing reads it
  RaycastHit hit;        // the last ground hit
  bool stickToGround = true;
  TweenHandle jumpTween;   // vertical
  TweenHandle jumpTween2;  // sideways
  Ref<GameObject> emu;     // child whose world rotation holds the target lean

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The last frame's lean and blend, with what they were made of: a unit that walks on the same
  // slope, or has finished leaning, asks the same of them every frame, and gets the same bits back
  // without the square roots.
  struct Lean {
    Vector3 normal;
    Quaternion tilt, under, local;  // under: the unit's rotation it was set under; local: emu's
    bool set = false;
  } lean_;
  // The ray's direction and what the faces need of it, for the unit's last rotation: a unit that has
  // finished leaning looks down the same way every frame.
  struct Sight {
    Quaternion rotation;
    Vector3 up;
    GroundSurface::Aim aim;
    bool set = false;
  } sight_;
  struct Blend {
    Quaternion from, to, result;
    float t = 0;
    bool set = false;
  } blend_;
  // With lean_, what the last landed frame's turn was made of and came to: the blend's step, and the
  // unit's parent, its rotation and the unit's local rotation after the turn. A frame that finds all
  // of them as they were has a unit that has finished leaning, and nothing to lean, blend or turn.
  struct Turn {
    Quaternion parentRotation, local;
    const GameObject* parent = nullptr;
    float t = 0;
    bool set = false;  // the last frame that turned the unit had landed
  } turn_;
  static Quaternion ParentRotation(const GameObject& unit);
  bool Settled(const GameObject& unit, const GameObject& target, const Vector3& normal, const Quaternion& rotation,
               float t) const;
  void LeanTo(GameObject& target, const Vector3& normal, const Quaternion& unitRotation);
  const Vector3& UpFor(const Quaternion& rotation);
  const Quaternion& BlendToward(const Quaternion& from, const Quaternion& to, float t);
};

}  // namespace kg
