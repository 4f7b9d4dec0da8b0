// GroundSurface: the top faces of a ground tile's box colliders, kept relative to the tile, so that
// ground following finds the ground under a unit by testing the faces of the tiles its ray crosses
// instead of casting the ray through every ground collider (whose bounds move with the scrolling
// ground every frame). Sits on the tile's root; gathers the faces below it when first asked, and again
// if the tile turns or scales (a tile that only moves keeps them). It has no per-frame callback of its
// own: ground following asks it, in the units' updates.
//
// It answers what the ray meets first among the top faces, as physics would to a float's last bits,
// except that it sees no other face: a ray that would clip the end or side of a box before reaching a
// top face lands on the top face beside it instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/physics/Physics.h"

namespace kg {

class GroundSurface final : public Behaviour {
 public:
  static constexpr bool indexed = true;  // every ground following unit looks at all of them
  // A ray's direction made ready for the faces: its unit vector and, for a falling ray, -1 / its y. A
  // caller that casts along the same direction frame after frame keeps it instead of making it again.
  struct Aim {
    Vector3 dir;     // unit length, or zero for a direction too short to have one
    float down = 0;  // -1 / dir.y for a falling ray, else 0
    void Along(const Vector3& direction);
  };
  // The nearest top face of the colliders on `layerMask` below any active tile that the ray from
  // `origin` along `direction` meets within `maxDistance`; false when it meets none (no tiles, or the
  // ray passes beside them).
  static bool Raycast(const Vector3& origin, const Aim& aim, RaycastHit& hit, float maxDistance, uint32_t layerMask);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    Aim aim;
    aim.Along(direction);
    return Raycast(origin, aim, hit, maxDistance, layerMask);
  }

 private:
  struct Face {
    Vector3 center, normal, u, w;  // relative to the tile's position; u, w: the face's axes
    float height;                  // of the face's plane along its normal: normal . center
    float halfU, halfW;
    float xMin, xMax, zMin, zMax;  // the face's reach along x and z, with a little room for rounding
    uint32_t layerBit;
    Collider* collider;
  };
  std::vector<Face> faces_;
  Bounds bounds_;  // of every face, relative to the tile's position
  // bounds_ in the world, with room for the rounding of the ray's coordinates relative to the tile:
  // what misses them misses bounds_, so most tiles are passed over with a few comparisons.
  Bounds world_;
  bool gathered_ = false;
  Quaternion gatheredRotation_;
  Vector3 gatheredScale_;
  uint64_t poseVersion_ = ~uint64_t{0};  // the tile's pose that world_ was made for

  void Gather();
  // Within this tile: shortens `best` and sets `found` when a nearer face is met.
  void Cast(const Vector3& origin, const Vector3& dir, float down, uint32_t layerMask, float& best,
            const Face*& found) const;
  // The tile moved (or is new): world_ follows, and the faces are gathered again if it turned or scaled.
  void Moved();
};

}  // namespace kg
