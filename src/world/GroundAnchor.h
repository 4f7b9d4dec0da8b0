// GroundAnchor: sets its object down on the ground below it and hands it to the piece of scenery that
// carries that ground (the ground part's parent, a background tile), so the object scrolls with the
// world and leaves with its tile. Without ground below it the object is left at the scene's root where
// it stands. It does so before its first frame, or, while the background winds back after a loss (its
// tiles slide forward then), once that is over: anchored earlier, the object would be carried off
// with the tiles. Used for obstacles that arrive with a wave but must not hold the wave open.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace kg {

class GroundAnchor : public Behaviour {
 public:
  uint32_t layer = 0;  // layers that count as ground
  float lift = 0.f;    // height of the object's position above the ground surface
  void Start() override { Update(); }
  void Update() override;

 private:
  bool anchored_ = false;
};

}  // namespace kg
