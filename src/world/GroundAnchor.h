// GroundAnchor: before its first frame, sets its object down on the ground below it and hands it to
// the piece of scenery that carries that ground (the ground part's parent, a background tile), so the
// object scrolls with the world and leaves with its tile. Without ground below it the object is left
// at the scene's root where it stands. Used for obstacles that arrive with a wave but must not hold
// the wave open.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace kg {

class GroundAnchor : public Behaviour {
 public:
  uint32_t layer = 0;  // layers that count as ground
  float lift = 0.f;    // height of the object's position above the ground surface
  void Start() override;
};

}  // namespace kg
