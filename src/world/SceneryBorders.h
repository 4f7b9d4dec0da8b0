// SceneryBorders: where two sceneries of the scrolling ground meet (grass and desert, desert and rock),
// the border reads as a blend rather than a cut. Each of the two tiles gets, at its end toward the
// other, a fringe of the other's ground (that scenery's fringe model in its colour): half of each at
// the border, fading out a few units into the tile. It looks after the tiles of the BgManager on its
// object and changes nothing of the row itself; runs in the late update, after the row has moved.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

namespace kg {

class MeshRenderer;

class SceneryBorders : public Behaviour {
 public:
  static constexpr bool presentationOnly = true;  // fringes are models alone, which nothing but a drawing reads
  // The name of the fringe a tile carries at its near end (-z) and at its far end (+z).
  static constexpr const char* kNearFringe = "FringeNear";
  static constexpr const char* kFarFringe = "FringeFar";

  void LateUpdate() override;

 private:
  struct Tile {
    GameObject* object;
    const MeshRenderer* look;
  };
  std::vector<Tile> row_;  // this frame's tiles by z, kept so that a frame allocates nothing
};

}  // namespace kg
