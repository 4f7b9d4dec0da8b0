#include "world/GroundSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

namespace kg {

namespace {

// Whether a falling ray misses a tile's faces' bounds in the world within `length`: where it runs
// through their height, it is ahead of or behind them. `down`: -1 / dir.y. The room in the bounds and
// on the length holds what rounding makes of the same in the tile's coordinates (Reaches).
bool Misses(const Bounds& world, const Vector3& origin, const Vector3& dir, float down, float length) {
  const float from = std::max(0.f, (origin.y - world.max.y) * down),
              to = std::min(length + 1e-2f, (origin.y - world.min.y) * down);
  if (from > to) return true;
  const float z0 = origin.z + dir.z * from, z1 = origin.z + dir.z * to;
  return std::max(z0, z1) < world.min.z || std::min(z0, z1) > world.max.z;
}

// Where along x and z a ray can meet a face: a face outside that reach is passed over untested.
struct Reach {
  float xFrom, xTo, zFrom, zTo;
};

}  // namespace

void GroundSurface::Aim::Along(const Vector3& direction) {
  dir = direction.Normalized();
  down = dir.y < 0 ? -1.f / dir.y : 0.f;
}

bool GroundSurface::Raycast(const Vector3& origin, const Aim& aim, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask) {
  const Vector3& dir = aim.dir;
  if (dir.SqrMagnitude() == 0) return false;
  float best = maxDistance;
  const Face* found = nullptr;
  const float down = aim.down;
  // Most tiles lie ahead of or behind the ray: they are passed over here, without a call.
  for (Component* c : Engine::Current().Indexed<GroundSurface>()) {
    auto* surface = static_cast<GroundSurface*>(c);
    if (!surface->IsActiveAndEnabled()) continue;
    if (surface->gameObject()->PoseVersion() != surface->poseVersion_) surface->Moved();
    if (surface->faces_.empty() || (dir.y < 0 && Misses(surface->world_, origin, dir, down, best))) continue;
    surface->Cast(origin, dir, down, layerMask, best, found);
  }
  if (!found) return false;
  // Field by field: a whole new hit is stored in pieces that straddle the normal, which ground
  // following reads back at once (and would wait for those stores).
  hit.point = origin + dir * best;
  hit.normal = found->normal;
  hit.distance = best;
  hit.collider = found->collider;
  return true;
}

void GroundSurface::Moved() {
  const GameObject::Pose& tile = gameObject()->WorldPose();
  if (!gathered_ || !SameBits(tile.rotation, gatheredRotation_) || !SameBits(tile.scale, gatheredScale_)) Gather();
  poseVersion_ = gameObject()->PoseVersion();
  // A few units in the last place of the largest coordinate that a ray relative to the tile is made of.
  const float reach =
      std::max(std::abs(tile.position.x), std::max(std::abs(tile.position.y), std::abs(tile.position.z)));
  const Vector3 room = Vector3::One() * (1e-2f + 1e-4f * reach);
  world_ = {tile.position + bounds_.min - room, tile.position + bounds_.max + room};
}

void GroundSurface::Cast(const Vector3& origin, const Vector3& dir, float down, uint32_t layerMask, float& best,
                         const Face*& found) const {
  const Vector3 o = origin - gameObject()->Position();
  Reach reach{};
  if (dir.y >= 0) {
    const float inf = std::numeric_limits<float>::infinity();
    reach = {-inf, inf, -inf, inf};
    if (!bounds_.MeetsRay(o, dir, best)) return;
  } else {
    // Where a falling ray runs through the height of the faces: only there can it meet one. The tile's
    // bounds let it through already (Misses).
    const float from = std::max(0.f, (o.y - bounds_.max.y) * down), to = std::min(best, (o.y - bounds_.min.y) * down);
    if (from > to) return;
    const float x0 = o.x + dir.x * from, x1 = o.x + dir.x * to, z0 = o.z + dir.z * from, z1 = o.z + dir.z * to;
    reach = {std::min(x0, x1), std::max(x0, x1), std::min(z0, z1), std::max(z0, z1)};
  }
  for (const Face& f : faces_) {
    // Most rays pass beside most faces (a bank beside the road, a ridge ahead): a few comparisons each.
    if (!(f.layerBit & layerMask) || f.zMax < reach.zFrom || f.zMin > reach.zTo || f.xMax < reach.xFrom ||
        f.xMin > reach.xTo)
      continue;
    const float facing = Vector3::Dot(f.normal, dir);
    if (facing >= 0) continue;  // from below or along the face
    const float t = (f.height - Vector3::Dot(f.normal, o)) / facing;
    if (t < 0 || t >= best) continue;
    const Vector3 r = o + dir * t - f.center;
    if (std::abs(Vector3::Dot(r, f.u)) > f.halfU || std::abs(Vector3::Dot(r, f.w)) > f.halfW) continue;
    best = t;
    found = &f;
  }
}

void GroundSurface::Gather() {
  const GameObject::Pose& tile = gameObject()->WorldPose();
  faces_.clear();
  const float inf = std::numeric_limits<float>::infinity();
  bounds_ = {Vector3::One() * inf, Vector3::One() * -inf};
  for (BoxCollider* box : gameObject()->GetComponentsInChildren<BoxCollider>(true)) {
    if (box->isTrigger) continue;
    const BoxCollider::World& world = box->InWorld();
    const Vector3 up = world.rotation * Vector3::Up(), u = world.rotation * Vector3::Right(),
                  w = world.rotation * Vector3::Forward();
    const Vector3 center = world.center + up * world.half.y - tile.position;
    Face f{center,
           up,
           u,
           w,
           Vector3::Dot(up, center),
           world.half.x,
           world.half.z,
           inf,
           -inf,
           inf,
           -inf,
           1u << (box->gameObject()->Layer() & 31),
           box};
    for (float su : {-1.f, 1.f})
      for (float sw : {-1.f, 1.f}) {
        const Vector3 corner = f.center + u * (su * f.halfU) + w * (sw * f.halfW);
        f.xMin = std::min(f.xMin, corner.x - 1e-3f), f.xMax = std::max(f.xMax, corner.x + 1e-3f);
        f.zMin = std::min(f.zMin, corner.z - 1e-3f), f.zMax = std::max(f.zMax, corner.z + 1e-3f);
        bounds_.min = {std::min(bounds_.min.x, corner.x), std::min(bounds_.min.y, corner.y),
                       std::min(bounds_.min.z, corner.z)};
        bounds_.max = {std::max(bounds_.max.x, corner.x), std::max(bounds_.max.y, corner.y),
                       std::max(bounds_.max.z, corner.z)};
      }
    faces_.push_back(f);
  }
  // Room for rounding: a face's edge must not fall outside the bounds that let rays reach it.
  const Vector3 room = Vector3::One() * 1e-3f;
  bounds_ = {bounds_.min - room, bounds_.max + room};
  gathered_ = true;
  gatheredRotation_ = tile.rotation;
  gatheredScale_ = tile.scale;
}

}  // namespace kg
