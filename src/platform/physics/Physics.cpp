/*
 * Moves rigid bodies and finds contacts and ray hits among colliders kept in one list per layer. A
 * step squeezes the lists, picks the bodies that need work, moves them, tests each one's bounding
 * sphere against its contact layers and delivers the callbacks last. Rays and contacts share a
 * snapshot of bounds per layer, which on request is kept, shifted with its parents or gathered
 * anew. Colliders and bodies know their slot in the lists, so a removal leaves a hole that stays
 * until Squeeze renumbers.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"

namespace kg {

// ---- layers ----------------------------------------------------------------------------------------

namespace Layers {
namespace {
constexpr std::pair<const char*, int> kLayers[] = {{"Default", 0},  {"Ground", 8},  {"Units", 9},
                                                   {"Pickups", 10}, {"Shield", 11}, {"Effects", 12}};
}
int NameToLayer(const std::string& name) {
  for (auto& [n, i] : kLayers)
    if (name == n) return i;
  return -1;
}
uint32_t Mask(std::initializer_list<const char*> names) {
  // Names missing from the table add nothing: "Ground" and "Units" give bits 8 and 9, which is
  // 768.
  uint32_t mask = 0;
  for (const char* n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}
}  // namespace Layers

// ---- colliders and bodies ---------------------------------------------------------------------------

void Collider::OnEnable() { Engine::Current().physics().Register(this); }
void Collider::ShapeChanged() {
  // A collider without a slot is in no list, so there is no snapshot to make stale.
  if (slot_ >= 0) Engine::Current().physics().Reshaped(layer_);
}
void Collider::OnDisable() { Engine::Current().physics().Unregister(this); }
void Rigidbody::OnEnable() { Engine::Current().physics().Register(this); }
void Rigidbody::OnDisable() { Engine::Current().physics().Unregister(this); }

// The spin vector's direction is the axis and its length the speed in degrees per second: (0, 90,
// 0) over 0.02 s is a turn of 1.8 degrees about y. The result is kept until the spin or the step
// length changes, so a steady spin under a fixed step is worked out once. Near zero speed there is
// no usable axis, and the turn is the identity.
const Rigidbody::Turn& Rigidbody::TurnOver(float delta) {
  if (!SameBits(angularVelocity, turn_.angularVelocity) || !SameBits(delta, turn_.delta)) {
    const float speed = angularVelocity.Magnitude();
    turn_ = {angularVelocity, delta, speed,
             speed > 1e-4f ? Quaternion::AngleAxis(speed * delta, angularVelocity) : Quaternion::Identity()};
  }
  return turn_;
}

// The nearest body wins, beginning with the collider's own object and going up through its
// parents.
Rigidbody* Collider::AttachedRigidbody() const {
  for (GameObject* o = gameObject(); o; o = o->Parent())
    if (auto* b = o->GetComponent<Rigidbody>()) return b;
  return nullptr;
}

namespace {

// Room added around a collider's bounds, so that rounding in the exact tests never reaches past them.
Bounds Padded(Vector3 center, Vector3 extent) {
  // The room grows with the largest coordinate, as float rounding does: about 0.001 at 100 units
  // from the origin. The constant part covers colliders close to the origin.
  float reach =
      std::max(std::max(std::max(std::abs(center.x), std::abs(center.y)), std::max(std::abs(center.z), extent.x)),
               std::max(extent.y, extent.z));
  Vector3 room = extent + Vector3::One() * (1e-5f * reach + 1e-6f);
  return {center - room, center + room};
}

}  // namespace

// Cuts the ray's stretch down to the part between each pair of faces; if nothing is left, it
// misses. With faces at x = 2 and 4, a ray from 0 along x of length 3 keeps 2 to 3 and meets them,
// while one of length 1 does not. Starting at 0 leaves out what lies behind the origin.
bool Bounds::MeetsRay(Vector3 origin, Vector3 direction, float length) const {
  float tmin = 0, tmax = length;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  for (int i = 0; i < 3; ++i) {
    // Too nearly parallel to these faces to divide by: the origin must already lie between them.
    if (std::abs(d[i]) < 1e-8f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float inverse = 1.f / d[i];
    float t1 = (lo[i] - o[i]) * inverse, t2 = (hi[i] - o[i]) * inverse;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

const BoxCollider::World& BoxCollider::Refresh() const {
  GameObject* o = gameObject();
  const GameObject::Pose& p = o->WorldPose();
  // Rotation, scale, size and centre decide the costly part below. A box that merely moved skips
  // it and gets a new centre and bounds.
  if (!SameBits(size_, worldSize_) || !SameBits(center_, worldCenter_) || !SameBits(p.rotation, worldRotation_) ||
      !SameBits(p.scale, worldScale_)) {
    offset_ = p.rotation * Vector3::Scale(p.scale, center_);
    world_.rotation = p.rotation;
    world_.half = Vector3::Scale(size_, p.scale) * 0.5f;
    Vector3 ax = p.rotation * Vector3{world_.half.x, 0, 0}, ay = p.rotation * Vector3{0, world_.half.y, 0},
            az = p.rotation * Vector3{0, 0, world_.half.z};
    // The upright box around a turned one reaches as far as its three half axes add up to, signs
    // dropped: half sizes of 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x.
    extent_ = {std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
               std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    worldRotation_ = p.rotation;
    worldScale_ = p.scale;
    worldSize_ = size_;
    worldCenter_ = center_;
  }
  world_.center = p.position + offset_;
  world_.bounds = Padded(world_.center, extent_);
  worldVersion_ = o->PoseVersion();
  return world_;
}

// Half the diagonal, which reaches the corners: a box of 2 by 2 by 1 gives 1.5.
float BoxCollider::BoundingRadius() const {
  return Vector3::Scale(size_, gameObject()->LossyScale()).Magnitude() * 0.5f;
}

// A point inside the box comes back as itself, give or take rounding. TestContacts then sees a
// distance near zero and turns to ExitNormal for a direction.
Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
  const World& b = InWorld();
  Vector3 local = Quaternion::Inverse(b.rotation) * (p - b.center);
  local = {std::clamp(local.x, -b.half.x, b.half.x), std::clamp(local.y, -b.half.y, b.half.y),
           std::clamp(local.z, -b.half.z, b.half.z)};
  return b.center + b.rotation * local;
}

float BoxCollider::Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
  const World& b = InWorld();
  Quaternion inv = Quaternion::Inverse(b.rotation);
  // In the box's own space the faces lie along the axes. Turning keeps lengths, so for a unit
  // direction t is also the distance in the world.
  Vector3 ro = inv * (origin - b.center), rd = inv * direction;
  // Unlike MeetsRay this looks behind the origin too, which is how a start inside the box shows up
  // as a negative tmin.
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 1;
  const float oo[3] = {ro.x, ro.y, ro.z}, dd[3] = {rd.x, rd.y, rd.z}, hh[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(dd[i]) < 1e-8f) {
      if (oo[i] < -hh[i] || oo[i] > hh[i]) return -1;
      continue;
    }
    float t1 = (-hh[i] - oo[i]) / dd[i], t2 = (hh[i] - oo[i]) / dd[i];
    // The ray enters by the low face, whose normal points to -1, unless it runs against the axis
    // and the two distances are swapped. The last axis to raise tmin is the one whose face is hit.
    float s = -1;
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tmin) tmin = t1, axis = i, sign = s;
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  // The whole box lies behind the origin.
  if (tmax < 0) return -1;
  if (tmin < 0 || axis < 0) {  // starting inside
    // No face was crossed, so the normal simply faces back along the ray, at distance 0.
    normal = -direction.Normalized();
    return 0;
  }
  Vector3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  normal = b.rotation * n;
  return tmin;
}

Vector3 BoxCollider::ExitNormal(Vector3 inside, float& depth) const {
  const World& b = InWorld();
  Vector3 local = Quaternion::Inverse(b.rotation) * (inside - b.center);
  const float at[3] = {local.x, local.y, local.z}, half[3] = {b.half.x, b.half.y, b.half.z};
  int axis = 0;
  // Picks the face with the least way left to it: with half sizes (1, 2, 1) and a point at (0.8,
  // 0, 0.5) the gaps are 0.2, 2 and 0.5, so the way out is along +x with depth 0.2. On a tie the
  // earlier axis stays.
  for (int i = 1; i < 3; ++i)
    if (half[i] - std::abs(at[i]) < half[axis] - std::abs(at[axis])) axis = i;
  depth = std::max(0.f, half[axis] - std::abs(at[axis]));
  Vector3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = at[axis] < 0 ? -1.f : 1.f;
  return b.rotation * n;
}

const SphereCollider::World& SphereCollider::Refresh() const {
  GameObject* o = gameObject();
  uint64_t version = o->PoseVersion();
  Vector3 s = o->LossyScale();
  world_.center = o->TransformPoint(center_);
  // A sphere stays a sphere under uneven scale and takes the largest axis: radius 0.5 at scale (1,
  // 3, 2) becomes 1.5.
  world_.radius = radius_ * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  worldVersion_ = version;
  worldRadius_ = radius_;
  worldCenter_ = center_;
  // Tells BoundsInWorld that its padded bounds are out of date, so that they are made again when
  // next asked for and not at each refresh.
  ++refreshes_;
  return world_;
}

const Bounds& SphereCollider::BoundsInWorld() const {
  const World& w = InWorld();
  if (boundsMadeAt_ != refreshes_) {
    bounds_ = Padded(w.center, Vector3::One() * std::abs(w.radius));
    boundsMadeAt_ = refreshes_;
  }
  return bounds_;
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
  const World& w = InWorld();
  Vector3 c = w.center, d = p - c;
  float r = w.radius;
  return d.Magnitude() <= r ? p : c + d.Normalized() * r;
}

Vector3 SphereCollider::ExitNormal(Vector3 inside, float& depth) const {
  const World& w = InWorld();
  Vector3 d = inside - w.center;
  depth = std::max(0.f, w.radius - d.Magnitude());
  Vector3 n = d.Normalized();
  // At the very centre there is no direction outwards, so up is chosen.
  return n.SqrMagnitude() > 0 ? n : Vector3::Up();
}

float SphereCollider::Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
  const World& w = InWorld();
  Vector3 c = w.center, m = origin - c;
  float r = w.radius;
  // Solves t * t + 2 * b * t + cc = 0, which holds for a unit direction. A sphere of radius 1
  // lying 5 ahead gives b = -5, cc = 24 and disc = 1, so the near hit is at 5 - 1 = 4.
  float b = Vector3::Dot(m, direction), cc = Vector3::Dot(m, m) - r * r;
  // Outside the sphere and heading away from it.
  if (cc > 0 && b > 0) return -1;
  float disc = b * b - cc;
  if (disc < 0) return -1;
  // From inside, the near root is behind the origin and is raised to 0.
  float t = std::max(0.f, -b - std::sqrt(disc));
  normal = (origin + direction * t - c).Normalized();
  return t;
}

// ---- the world --------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
  if (c->slot_ < 0) {
    // A collider is kept on its object's layer (a change of layer registers it anew).
    const int layer = c->gameObject()->Layer() & 31;
    c->layer_ = layer;
    c->slot_ = static_cast<int>(layers_[layer].size());
    layers_[layer].push_back(c);
    ++live_[layer];
    occupied_ |= 1u << layer;
    ++c->gameObject()->colliders_;
    Reshaped(layer);
  }
  // Through the next step this collider's contacts are recorded without an enter callback, so
  // whatever it already overlaps when it appears is not reported as a new touch.
  fresh_.push_back(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->slot_ >= 0) {
    // The layer it was listed under, as the object's own may have changed since.
    const int layer = c->layer_;
    // Leaving a hole keeps the other colliders' slots valid, even when a callback removes this one
    // in the middle of a step.
    layers_[layer][static_cast<size_t>(c->slot_)] = nullptr;
    c->slot_ = -1;
    holed_ |= 1u << layer;
    --c->gameObject()->colliders_;
    Reshaped(layer);
    if (--live_[layer] == 0) occupied_ &= ~(1u << layer);
  }
  std::erase(fresh_, c);
  // Bodies that rested on it fall again.
  std::erase_if(touching_, [c](const Contact& k) {
    if (k.a != c && k.b != c) return false;
    k.body->WakeUp();
    return true;
  });
}

void PhysicsWorld::Register(Rigidbody* b) {
  // A body put aside has no slot but is still registered, and listing it again would bring it back
  // into the step.
  if (b->slot_ >= 0 || b->putAside_) return;
  b->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
  ++liveBodies_;
  ++b->gameObject()->bodies_;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
  if (b->slot_ >= 0) {
    bodies_[static_cast<size_t>(b->slot_)] = nullptr;
    b->slot_ = -1;
    --liveBodies_;
    --b->gameObject()->bodies_;
  } else if (b->putAside_) {
    std::erase(asideBodies_, b);
    b->putAside_ = false;
    --b->gameObject()->bodies_;
  }
  // TestContacts reads this pointer to wake the other side's body, so it must not outlive the
  // body.
  if (b->collider_ && b->collider_->body_ == b) b->collider_->body_ = nullptr;
  std::erase_if(touching_, [b](const Contact& k) { return k.body == b; });
  b->WakeUp();
}

namespace {

// A list is squeezed once a quarter of it is holes: thousands of bullets that come and go every frame
// then cost neither a shift nor a renumbering each, and the loops pass over the holes in between.
bool WorthSqueezing(size_t size, size_t live) { return (size - live) * 4 >= size; }

}  // namespace

// Must run outside the loops over the lists, since it changes slots. A list of 100 with 75 live
// entries is squeezed, as 25 * 4 >= 100; with 76 it waits and its layer stays marked in holed_.
void PhysicsWorld::Squeeze() {
  for (uint32_t mask = holed_; mask; mask &= mask - 1) {
    const int layer = std::countr_zero(mask);
    auto& list = layers_[layer];
    if (!WorthSqueezing(list.size(), static_cast<size_t>(live_[layer]))) continue;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
    // Snapshots are indexed like the list, so closing the holes makes them stale.
    Reshaped(layer);
    holed_ &= ~(1u << layer);
  }
  if (!WorthSqueezing(bodies_.size(), liveBodies_)) return;
  std::erase(bodies_, nullptr);
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<int>(i);
}

namespace {

// Holds nothing: what grows from it holds just what it grew by.
constexpr float kInf = std::numeric_limits<float>::infinity();
const Bounds kNoBounds{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};

float MaxAbs(Vector3 v) { return std::max(std::max(std::abs(v.x), std::abs(v.y)), std::abs(v.z)); }

// Grows `into` to hold `b`. The accumulated bound first, so that a NaN in `b` never spreads to it.
void Grow(Bounds& into, const Bounds& b) {
  into.min = {std::min(into.min.x, b.min.x), std::min(into.min.y, b.min.y), std::min(into.min.z, b.min.z)};
  into.max = {std::max(into.max.x, b.max.x), std::max(into.max.y, b.max.y), std::max(into.max.z, b.max.z)};
}

}  // namespace

const PhysicsWorld::Snapshot& PhysicsWorld::BoundsOf(int layer) const {
  Snapshot& s = snapshots_[layer];
  // A snapshot stands while its epoch is current and no run's parent has moved. Otherwise, if no
  // shape has changed, shifting it with the parents is tried first; Gather, which asks each
  // collider for its bounds, is the fallback.
  if (s.epoch == epoch_[layer] && !ParentsMoved(s)) return s;
  if (s.shapes != shapes_[layer] || !MoveWithParents(layers_[layer], s)) Gather(layer, s);
  s.epoch = epoch_[layer];
  s.shapes = shapes_[layer];
  return s;
}

bool PhysicsWorld::ParentsMoved(const Snapshot& s) {
  for (const Run& run : s.runs)
    if (run.parent && run.parent->PoseVersion() != run.parentPose) return true;
  return false;
}

void PhysicsWorld::Gather(int layer, Snapshot& s) const {
  const auto& list = layers_[layer];
  s.gathered.resize(list.size());
  s.localVersions.resize(list.size());
  s.runs.clear();
  const Bounds none = kNoBounds;
  const GameObject* runParent = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    // A hole gets bounds that hold nothing, so that it fails the overlap tests and its null
    // collider is not reached.
    const Bounds& b = s.gathered[i] = list[i] ? list[i]->WorldBounds() : none;
    const GameObject* parent = list[i] ? list[i]->gameObject()->Parent() : nullptr;
    s.localVersions[i] = list[i] ? list[i]->gameObject()->LocalVersion() : 0;
    // A run is a stretch of neighbours in the list under one parent; a collider without a parent
    // gets a run of its own. Parents A, A, none, none, B make four... five entries in four runs.
    if (s.runs.empty() || !parent || parent != runParent)
      s.runs.push_back(
          {none, static_cast<uint32_t>(i), 0, parent, parent ? parent->WorldPose() : GameObject::Pose{}, none});
    runParent = parent;
    Run& run = s.runs.back();
    run.end = static_cast<uint32_t>(i + 1);
    Grow(run.bounds, b);
  }
  for (Run& run : s.runs) {
    // Kept apart from the working bounds, so that later shifts can start from what was really
    // measured.
    run.gathered = run.bounds;
    run.gatheredReach =
        std::max(MaxAbs(run.gathered.min), MaxAbs(run.gathered.max)) + MaxAbs(run.gatheredUnder.position);
    if (run.parent) run.parentPose = run.parent->PoseVersion();
  }
  Enclose(s);
}

void PhysicsWorld::Enclose(Snapshot& s) {
  s.whole = kNoBounds;
  for (const Run& run : s.runs) Grow(s.whole, run.bounds);
}

bool PhysicsWorld::MoveWithParents(const std::vector<Collider*>& list, Snapshot& s) {
  if (list.size() != s.gathered.size()) return false;
  // A collider moved within its parent no longer follows the parent's shift, so the layer has to
  // be gathered again.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->gameObject()->LocalVersion() != s.localVersions[i]) return false;
  // Nothing changed below the runs' parents: a collider's world pose is its parent's, and a parent
  // that only moved moves its colliders by as much.
  for (const Run& run : s.runs) {
    if (!run.parent) continue;
    const GameObject::Pose& now = run.parent->WorldPose();
    // A turned or rescaled parent moves its colliders by different amounts, which one shift cannot
    // express.
    if (!SameBits(now.rotation, run.gatheredUnder.rotation) || !SameBits(now.scale, run.gatheredUnder.scale))
      return false;
  }
  s.whole = kNoBounds;
  for (Run& run : s.runs) {
    if (run.parent) {
      const Vector3 from = run.gatheredUnder.position, to = run.parent->WorldPose().position;
      const Vector3 delta = to - from;
      // Room for what rounding makes of world poses derived anew from the moved parent: a few units in
      // the last place of the largest value involved (the run's bounds hold every collider's).
      const float reach = run.gatheredReach + MaxAbs(to);
      const Vector3 room = Vector3::One() * (reach * 4e-6f);
      // The low side moves a little less and the high side a little more than the parent did: for
      // a move of 2 at a reach of 100 the room is 0.0004, giving 1.9996 and 2.0004.
      run.low = delta - room;
      run.high = delta + room;
      // Shifted from the gathered bounds and not from the last shift, so the room does not pile up
      // from frame to frame.
      run.bounds = {run.gathered.min + run.low, run.gathered.max + run.high};
      run.parentPose = run.parent->PoseVersion();
    }
    Grow(s.whole, run.bounds);
  }
  return true;
}

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
  if (object.colliders_ == 0 && object.bodies_ == 0) return;  // most dying objects: effects, models, labels
  for (auto& c : object.Components()) {
    // Unregister does nothing to the lists for a component that has already left them, so one
    // disabled earlier may pass through here again.
    if (auto* col = dynamic_cast<Collider*>(c.get())) Unregister(col);
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) Unregister(body);
  }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) const {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0) return false;
  bool found = false;
  // The distance doubles as the limit of the search, so after a miss it holds maxDistance while
  // the other fields are as the caller left them.
  hit.distance = maxDistance;
  // A hit at no more than the nearest so far lies inside the collider's bounds, and so do the bounds
  // of the ray up to there.
  float reach = 0;
  Bounds segment;
  auto shorten = [&] {
    // Slightly beyond the nearest hit, so that rounding in the bounds tests does not lose a
    // collider at the same distance.
    reach = hit.distance * 1.0001f + 1e-4f;
    Vector3 end = origin + dir * reach;
    segment = {{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
               {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
  };
  shorten();
  // The nearest hit, and of equally near ones the collider registered last (on the highest layer).
  // Looking from the last one back finds the ground's bumps, laid on its base, before the base itself,
  // which the shortened ray then passes by.
  for (uint32_t mask = layerMask & occupied_; mask; mask &= ~(1u << (31 - std::countl_zero(mask)))) {
    const int layer = 31 - std::countl_zero(mask);
    const Snapshot& all = BoundsOf(layer);
    if (!all.whole.Overlaps(segment)) continue;
    for (size_t r = all.runs.size(); r-- > 0;) {
      const Run& run = all.runs[r];
      // For a run of one, the test of its single collider below does the same work.
      if (run.end - run.begin > 1 && !run.bounds.Overlaps(segment)) continue;
      for (size_t i = run.end; i-- > run.begin;) {
        const Bounds bounds = all.At(run, i);
        if (!bounds.Overlaps(segment)) continue;
        Collider* c = layers_[layer][i];
        // Triggers do not stop rays. The segment's box is a coarse test, above all for slanted
        // rays, so the ray itself is tried against the bounds before the exact shape.
        if (c->isTrigger || !bounds.MeetsRay(origin, dir, reach)) continue;
        Vector3 normal;
        float t = c->Raycast(origin, dir, normal);
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer, which
        // leaves a tie with the collider found first.
        if (t >= 0 && (found ? t < hit.distance : t <= hit.distance)) {
          hit = {origin + dir * t, normal, t, c};
          found = true;
          shorten();
        }
      }
    }
  }
  return found;
}

void PhysicsWorld::InputStep() {
  Engine& engine = Engine::Current();
  InputState& input = engine.input();
  if (!input.PointerPressed() || input.PointerConsumed() || !Camera::main) return;
  // A ray from the camera through the pressed point.
  const Camera& cam = *Camera::main;
  const Screen& screen = engine.screen();
  Vector2 p = input.PressPosition();
  float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  float tanHalf = std::tan(ScreenFieldOfView(cam.fieldOfView, aspect) * Mathf::Deg2Rad * 0.5f);
  // Undoes the mapping of Camera::WorldToScreenPoint: on a screen 1080 wide a press at x = 810
  // gives 0.5, half way from the centre to the right edge. Screen y runs down, so its sign is
  // turned.
  float ndcX = p.x / static_cast<float>(screen.width) * 2.f - 1.f,
        ndcY = 1.f - p.y / static_cast<float>(screen.height) * 2.f;
  // A point one unit ahead of the camera; Raycast makes the direction a unit vector.
  Vector3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.f};
  GameObject* eye = cam.gameObject();
  RaycastHit hit;
  if (!Raycast(eye->Position(), eye->Rotation() * local, hit, cam.farClip, Layers::Everything)) return;
  GameObject* tapped = hit.collider->gameObject();
  Ref<GameObject> alive = tapped;
  for (size_t i = 0; i < tapped->Components().size() && alive; ++i)
    if (auto* b = tapped->Components()[i]->AsBehaviour(); b && b->IsActiveAndEnabled())
      engine.Guard(b, "OnTap", [b] { b->OnTap(); });
}

namespace {

// Calls the behaviours on the object of `self`; a null contact means that one of the two is a
// trigger.
void Deliver(Collider& self, Collider& other, const Collision* contact) {
  GameObject* o = self.gameObject();
  Engine& engine = Engine::Current();
  Ref<Collider> otherAlive = &other;
  for (size_t i = 0; i < o->Components().size(); ++i) {
    auto* b = o->Components()[i]->AsBehaviour();
    // Checked again for each behaviour, since the callback before it may have disabled it or
    // destroyed either side.
    if (!b || !b->IsActiveAndEnabled() || !otherAlive || o->IsDestroyed()) continue;
    if (contact)
      engine.Guard(b, "OnCollisionEnter", [b, contact] { b->OnCollisionEnter(*contact); });
    else
      engine.Guard(b, "OnTriggerEnter", [b, &other] { b->OnTriggerEnter(other); });
  }
}

}  // namespace

namespace {
// A dynamic body that rests on something solid, slower than these, for kSleepAfter seconds sleeps.
constexpr float kSleepSpeed = 0.05f;  // units per second
constexpr float kSleepSpin = 5.f;     // degrees per second
constexpr float kSleepAfter = 0.5f;   // seconds
}  // namespace

// Takes the list entry itself, so that it can become a hole while PhysicsStep walks the list. The
// putAside_ flag tells Unregister to look in asideBodies_ instead.
void PhysicsWorld::PutAside(Rigidbody*& listed) {
  Rigidbody* b = listed;
  listed = nullptr;  // a hole, as a removal leaves
  --liveBodies_;
  b->slot_ = -1;
  b->putAside_ = true;
  b->skipped_ = true;  // left alone: its contacts carry over
  asideBodies_.push_back(b);
}

bool PhysicsWorld::StaysAsleep(Rigidbody& b) {
  if (!b.asleep_) return false;
  Collider* own = b.OwnCollider();
  // Falling asleep sets both speeds to exactly zero and notes the position, so exact comparison is
  // enough: any push or move made by other code shows up here.
  if (!b.isKinematic && b.velocity == Vector3::Zero() && b.angularVelocity == Vector3::Zero() && own &&
      !own->isTrigger && own->IsActiveAndEnabled() && b.gameObject()->Position() == b.restPosition_)
    return true;
  b.WakeUp();  // pushed, moved, or no longer solid
  return false;
}

// The order of the pair does not matter, because when both sides have bodies either may have
// recorded the contact.
bool PhysicsWorld::WasTouching(const Collider* a, const Collider* b) const {
  return std::any_of(touching_.begin(), touching_.end(),
                     [&](const Contact& k) { return (k.a == a && k.b == b) || (k.a == b && k.b == a); });
}

void PhysicsWorld::TestContacts(Rigidbody& body, Collider& mine, float delta) {
  GameObject* bo = body.gameObject();
  const uint32_t layers = body.contactMask & occupied_;
  Vector3 c;
  float r = 0;
  // The body's collider takes part as its bounding sphere, whatever its shape; the other side
  // answers with its exact closest point.
  mine.BoundingSphere(c, r);
  bool rested = false;
  for (uint32_t mask = layers; mask; mask &= mask - 1) {
    const int layer = std::countr_zero(mask);
    const Snapshot& all = BoundsOf(layer);
    if (!all.whole.OverlapsSphere(c, r)) continue;
    for (const Run& run : all.runs) {
      if (run.end - run.begin > 1 && !run.bounds.OverlapsSphere(c, r)) continue;
      for (size_t i = run.begin; i < run.end; ++i) {
        if (!all.At(run, i).OverlapsSphere(c, r)) continue;
        Collider* other = layers_[layer][i];
        if (other == &mine || other->gameObject() == bo || !other->IsActiveAndEnabled()) continue;
        Vector3 closest = other->ClosestPoint(c);
        Vector3 d = c - closest;
        float dist = d.Magnitude();
        if (dist >= r) continue;
        // Whoever is touched by a tested body may have to move, so it wakes and is stepped again
        // from the next step on.
        if (other->body_ && other->body_->asleep_) other->body_->WakeUp();
        stepTouching_.push_back({&mine, other, &body});
        bool solid = !mine.isTrigger && !other->isTrigger;
        // Out along the line to the closest point, or, from deep inside, through the nearest face.
        float push = r - dist, depth = 0;
        // With r = 0.5 and the closest point 0.3 away the push is 0.2. When the centre is inside,
        // the distance is 0 and the way out to the face comes on top: a depth of 0.2 gives 0.7.
        Vector3 normal = dist > 1e-5f ? d / dist : other->ExitNormal(c, depth);
        push += depth;
        if (solid && !body.isKinematic) {
          bo->SetPosition(bo->Position() + normal * push);  // push out, lose the inward speed
          // Just the part of the velocity going into the surface is removed: (3, -4, 0) on level
          // ground becomes (3, 0, 0), and the damping below leaves (2.7, 0, 0).
          float into = Vector3::Dot(body.velocity, normal);
          if (into < 0) body.velocity -= normal * into;
          // Applied once per solid contact whatever the step length, so two contacts in one step
          // leave 0.81 of the speed.
          body.velocity = body.velocity * 0.9f;
          body.angularVelocity = body.angularVelocity * 0.9f;
          // The body has moved, so the remaining colliders are tested against its new place.
          c = mine.WorldCenter();
          rested = true;
        }
        bool isFresh = std::find(fresh_.begin(), fresh_.end(), &mine) != fresh_.end() ||
                       std::find(fresh_.begin(), fresh_.end(), other) != fresh_.end();
        // A touch is reported when it begins, not while it lasts. Each side gets a record naming
        // the other, with the normal pointing towards the receiver.
        if (!isFresh && !WasTouching(&mine, other))
          entered_.push_back(
              {&mine, other, solid, {other, other->gameObject(), closest, normal}, {&mine, bo, closest, -normal}});
      }
    }
  }
  if (body.isKinematic) return;
  // Judged after the contacts have taken away the speed gravity added towards the ground;
  // otherwise a resting body would look as if it were falling.
  bool slow = body.velocity.SqrMagnitude() < kSleepSpeed * kSleepSpeed &&
              body.angularVelocity.SqrMagnitude() < kSleepSpin * kSleepSpin;
  // One step that is fast or without solid contact starts the count again. With steps of 0.02 s,
  // sleep comes after about 25 quiet ones in a row.
  body.restTime_ = rested && slow ? body.restTime_ + delta : 0;
  if (body.restTime_ < kSleepAfter) return;
  body.asleep_ = true;
  body.velocity = body.angularVelocity = Vector3::Zero();
  // Taken after the last push, as StaysAsleep compares it exactly.
  body.restPosition_ = bo->Position();
}

void PhysicsWorld::PhysicsStep(float delta) {
  // Comes first, while no loop holds an index or a slot.
  Squeeze();
  // The step's bodies: those not left alone (asleep; decorative ones where nothing is drawn are put
  // aside at their first step), but for kinematic bodies with nothing on their contact layers (bullets
  // while the shield is down): the step neither moves nor tests them, and passes them over without a
  // look at their objects.
  stepBodies_.clear();
  for (Rigidbody*& b : bodies_) {
    if (!b) continue;  // a hole, until the list is squeezed
    if (b->decorative && !drawn) {
      PutAside(b);
      continue;
    }
    b->skipped_ = StaysAsleep(*b);
    // Kinematic bodies that do have something on their contact layers go in too: they are not
    // moved below, but their contacts are tested.
    if (!b->skipped_ && !(b->isKinematic && !(b->contactMask & occupied_))) stepBodies_.push_back(b);
  }

  // Integrate the dynamic bodies.
  for (Rigidbody* b : stepBodies_) {
    if (b->isKinematic || !b->IsActiveAndEnabled()) continue;
    // Velocity changes before position, so gravity counts at once: from rest, -10 over a step of
    // 0.1 gives -1 and a move of -0.1.
    if (b->useGravity) b->velocity += gravity * delta;
    GameObject* o = b->gameObject();
    o->SetPosition(o->Position() + b->velocity * delta);
    if (const Rigidbody::Turn& turn = b->TurnOver(delta); turn.speed > 1e-4f)
      o->SetRotation(turn.rotation * o->Rotation());
  }

  // Contacts of each awake body's collider with the colliders on its contact layers.
  stepTouching_.clear();
  entered_.clear();
  for (Rigidbody* body : stepBodies_) {
    if (body->gameObject()->IsDestroyed() || !body->IsActiveAndEnabled()) continue;
    Collider* mine = body->OwnCollider();
    if (!mine || !mine->IsActiveAndEnabled()) continue;
    // Lets other bodies' tests find this one through its collider, to wake it.
    mine->body_ = body;
    TestContacts(*body, *mine, delta);
  }
  // A sleeping body still touches what it rests on.
  for (const Contact& k : touching_)
    if (k.body->skipped_) stepTouching_.push_back(k);
  // Swapped after all tests, because WasTouching needs the last step's pairs until then. Carrying
  // over goes by skipped_ and not by asleep_: a body woken during the tests has still not had its
  // own contacts tested.
  touching_.swap(stepTouching_);
  // Emptied before the callbacks, so that colliders they register count as fresh in the next step.
  fresh_.clear();
  // Callbacks last: they may destroy or move what the step is looking at.
  for (Pending& p : entered_) {
    // An earlier callback may have destroyed either collider, and the first delivery may do so
    // before the second.
    if (!p.a || !p.b) continue;
    Deliver(*p.a, *p.b, p.solid ? &p.forA : nullptr);
    if (p.a && p.b) Deliver(*p.b, *p.a, p.solid ? &p.forB : nullptr);
  }
}

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Engine::Current().physics().Raycast(origin, direction, hit, maxDistance, layerMask);
}
}  // namespace Physics

}  // namespace kg
