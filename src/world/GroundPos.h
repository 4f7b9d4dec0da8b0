// GroundPos: keeps a walking unit on uneven ground. While ground-bound it stands the unit on the
// surface below it and leans it softly to the slope; within 5 units of the vessel's line (world z
// below 5) it leaves the ground for good with one jump onto the centre line at height 1. Runs in the
// per-frame update, only in frames that advance game time; the jump is two tweens.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Physics.h"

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
};

}  // namespace kg
