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
    bool apart = false;  // from the tile before it in the row: not neighbours
  };
  std::vector<Tile> row_;  // the tiles by z as last looked at, kept so that a frame allocates nothing
  // The object's children when the row was last looked at. While the same tiles stand in the same
  // order along z with the same neighbours, the row asks for the same fringes as then, which it laid
  // then: the frame has nothing to do (a tile's look is its template's, made with it).
  std::vector<Ref<GameObject>> lookedAt_;
  bool AsLookedAt() const;
};

}  // namespace kg
