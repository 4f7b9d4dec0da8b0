/*
 * Keeps lists of colliders by layer and of rigid bodies, filled as those components are enabled,
 * and runs motion, contacts and ray casts over them. A step first moves the non-kinematic bodies,
 * then tests each body's own collider against the layers of its contact mask and pushes dynamic
 * bodies out of solid overlaps. Enter callbacks wait until the contact lists are updated, because
 * handlers may change the world. The input step uses the same ray cast to turn a press that no
 * widget took into a tap on the object hit.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Presentation.h"

namespace kg {

// ---- layers ----------------------------------------------------------------------------------------

namespace Layers {
namespace {
constexpr std::pair<const char*, int> kLayers[] = {{"Default", 0}, {"Ground", 8}, {"Units", 9},
                                                   {"Pickups", 10}, {"Shield", 11}, {"Effects", 12}};
}
int NameToLayer(const std::string& name) {
  for (auto& [n, i] : kLayers)
    if (name == n) return i;
  return -1;
}
// An unknown name adds no bit: "Ground" and "Units" give (1 << 8) | (1 << 9) = 0x300, and a list
// with no known name gives 0, which matches no layer.
uint32_t Mask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}
}  // namespace Layers

// ---- colliders and bodies ---------------------------------------------------------------------------

void Collider::OnEnable() { Engine::Current().physics().Register(this); }
void Collider::OnDisable() { Engine::Current().physics().Unregister(this); }
void Rigidbody::OnEnable() { Engine::Current().physics().Register(this); }
void Rigidbody::OnDisable() { Engine::Current().physics().Unregister(this); }

// The nearest body wins: the collider's own object is asked first, then each parent up to the
// root.
Rigidbody* Collider::AttachedRigidbody() const {
  for (GameObject* o = gameObject(); o; o = o->Parent())
    if (auto* b = o->GetComponent<Rigidbody>()) return b;
  return nullptr;
}

// The cached box is rebuilt when the pose version, size or center differs from the last call. Size
// and center are compared by value because they are public fields that can be assigned without
// moving the object. The returned reference is to the cache itself, so a later rebuild changes
// what it shows.
const BoxCollider::World& BoxCollider::InWorld() const {
  GameObject* o = gameObject();
  uint64_t version = o->PoseVersion();
  if (version == worldVersion_ && size == worldSize_ && center == worldCenter_) return world_;
  const GameObject::Pose& p = o->WorldPose();
  world_.center = p.position + p.rotation * Vector3::Scale(p.scale, center);
  world_.rotation = p.rotation;
  world_.half = Vector3::Scale(size, p.scale) * 0.5f;
  Vector3 ax = p.rotation * Vector3{world_.half.x, 0, 0}, ay = p.rotation * Vector3{0, world_.half.y, 0},
          az = p.rotation * Vector3{0, 0, world_.half.z};
  // Each world extent sums the absolute reach of the three rotated half axes. Half sizes of (1, 1,
  // 1) turned 45 degrees about y give about (1.41, 1, 1.41).
  Vector3 extent{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                 std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
  world_.min = world_.center - extent;
  world_.max = world_.center + extent;
  worldVersion_ = version;
  worldSize_ = size;
  worldCenter_ = center;
  return world_;
}

namespace {
// Whether a ray can meet an axis-aligned box at all (a slab test without rotation).
bool RayMeetsBounds(Vector3 origin, Vector3 direction, Vector3 min, Vector3 max) {
  // Starting at 0 rather than minus infinity rejects boxes that lie wholly behind the origin.
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  for (int i = 0; i < 3; ++i) {
    // A ray nearly parallel to this pair of faces would divide by almost zero; it can only meet
    // the box if its origin already lies between them.
    if (std::abs(d[i]) < 1e-8f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}
}  // namespace

// Half the scaled diagonal, so it holds at any rotation: a world size of (3, 4, 12) gives 13 / 2 =
// 6.5.
float BoxCollider::BoundingRadius() const { return Vector3::Scale(size, gameObject()->LossyScale()).Magnitude() * 0.5f; }

// Works in the box's own frame, where clamping each coordinate to the half size finds the nearest
// point; a point inside is not changed by the clamp.
Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
  const World& b = InWorld();
  Vector3 local = Quaternion::Inverse(b.rotation) * (p - b.center);
  local = {std::clamp(local.x, -b.half.x, b.half.x), std::clamp(local.y, -b.half.y, b.half.y),
           std::clamp(local.z, -b.half.z, b.half.z)};
  return b.center + b.rotation * local;
}

// Rejects on the cached world bounds first, then clips the ray against the three pairs of faces in
// the box's own frame. The result is in units of the direction's length, so it is a distance only
// for a unit direction, which PhysicsWorld::Raycast supplies.
float BoxCollider::Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
  const World& b = InWorld();
  if (!RayMeetsBounds(origin, direction, b.min, b.max)) return -1;
  Quaternion inv = Quaternion::Inverse(b.rotation);
  Vector3 ro = inv * (origin - b.center), rd = inv * direction;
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
    // The sign tells which face the ray enters. With half size 1, origin 5 and direction -1 on an
    // axis, t1 = 6 and t2 = 4 swap, so the ray enters at 4 through the positive face and the
    // normal is +1.
    float s = -1;
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tmin) tmin = t1, axis = i, sign = s;
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (tmax < 0) return -1;
  // An origin inside the box counts as a hit at distance 0, and as no face was crossed the normal
  // points back along the ray.
  if (tmin < 0 || axis < 0) {  // starting inside
    normal = -direction.Normalized();
    return 0;
  }
  Vector3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  normal = b.rotation * n;
  return tmin;
}

// Uses the largest scale axis, so a non-uniformly scaled object still has a round collider: radius
// 0.5 at scale (1, 3, 2) gives 1.5.
float SphereCollider::BoundingRadius() const {
  Vector3 s = gameObject()->LossyScale();
  return radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
  Vector3 c = WorldCenter(), d = p - c;
  float r = BoundingRadius();
  return d.Magnitude() <= r ? p : c + d.Normalized() * r;
}

// Solves t * t + 2 * b * t + cc = 0, which holds only for a unit direction. From 5 units away,
// aimed at the centre of a sphere of radius 1, b = -5, cc = 24 and disc = 1, so t = 4. An origin
// inside has a negative near root, which is clamped to a hit at 0.
float SphereCollider::Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
  Vector3 c = WorldCenter(), m = origin - c;
  float r = BoundingRadius();
  float b = Vector3::Dot(m, direction), cc = Vector3::Dot(m, m) - r * r;
  // Outside the sphere and heading away from it, so both roots would lie behind the origin.
  if (cc > 0 && b > 0) return -1;
  float disc = b * b - cc;
  if (disc < 0) return -1;
  float t = std::max(0.f, -b - std::sqrt(disc));
  normal = (origin + direction * t - c).Normalized();
  return t;
}

// ---- the world --------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
  auto& list = layers_[c->gameObject()->Layer() & 31];
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  // Marked even if already listed, so that the next step records its overlaps as touching without
  // calling them an entry.
  fresh_.push_back(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  // Searches all the lists, because the object's layer may have changed since the collider was
  // filed.
  for (auto& list : layers_) std::erase(list, c);
  std::erase(fresh_, c);
  // Drops the pairs too: they hold raw pointers, and a later collider at the same address must not
  // inherit an old contact.
  std::erase_if(touching_, [c](const Contact& k) { return k.a == c || k.b == c; });
}

void PhysicsWorld::Register(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsWorld::Unregister(Rigidbody* b) { std::erase(bodies_, b); }

// Removes whatever the object still has registered; unregistering something already gone does
// nothing, so it does not matter whether it was disabled first.
void PhysicsWorld::ObjectDestroyed(GameObject& object) {
  for (auto& c : object.Components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get())) Unregister(col);
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) Unregister(body);
  }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0) return false;
  bool found = false;
  // The hit distance doubles as the search limit and shrinks with each nearer hit. On a miss it is
  // left at maxDistance, so callers must go by the return value.
  hit.distance = maxDistance;
  for (int layer = 0; layer < 32; ++layer) {
    if (!(layerMask & (1u << layer))) continue;
    for (Collider* c : layers_[layer]) {
      // Triggers are passed through, which also means that they cannot receive taps.
      if (c->isTrigger) continue;
      Vector3 normal;
      float t = c->Raycast(origin, dir, normal);
      if (t >= 0 && t <= hit.distance) {
        hit = {origin + dir * t, normal, t, c};
        found = true;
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
  float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
  // Maps pixels to -1..1 with y pointing up: a press at (600, 150) on an 800 by 600 screen gives
  // (0.5, 0.5). Scaled by tanHalf, and by the aspect ratio sideways, that is a point on the view
  // plane one unit ahead of the camera.
  float ndcX = p.x / static_cast<float>(screen.width) * 2.f - 1.f, ndcY = 1.f - p.y / static_cast<float>(screen.height) * 2.f;
  Vector3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.f};
  GameObject* eye = cam.gameObject();
  RaycastHit hit;
  // All layers take part, so the nearest solid collider takes the tap even if nothing on it
  // handles one, and hides what lies behind.
  if (!Raycast(eye->Position(), eye->Rotation() * local, hit, cam.farClip, Layers::Everything)) return;
  GameObject* tapped = hit.collider->gameObject();
  Ref<GameObject> alive = tapped;
  for (size_t i = 0; i < tapped->Components().size() && alive; ++i)
    if (auto* b = dynamic_cast<Behaviour*>(tapped->Components()[i].get()); b && b->IsActiveAndEnabled())
      engine.Guard(b, "OnTap", [b] { b->OnTap(); });
}

namespace {

// Tells the behaviours on self's object about the other collider; a null contact means a trigger
// entry. The conditions are tested again for each component, since an earlier handler may have
// disabled or destroyed something.
void Deliver(Collider& self, Collider& other, const Collision* contact) {
  GameObject* o = self.gameObject();
  Engine& engine = Engine::Current();
  Ref<Collider> otherAlive = &other;
  for (size_t i = 0; i < o->Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o->Components()[i].get());
    if (!b || !b->IsActiveAndEnabled() || !otherAlive || o->IsDestroyed()) continue;
    if (contact) engine.Guard(b, "OnCollisionEnter", [b, contact] { b->OnCollisionEnter(*contact); });
    else engine.Guard(b, "OnTriggerEnter", [b, &other] { b->OnTriggerEnter(other); });
  }
}

}  // namespace

void PhysicsWorld::PhysicsStep(float delta) {
  // Integrate the dynamic bodies.
  for (Rigidbody* b : bodies_) {
    if (b->isKinematic || !b->IsActiveAndEnabled()) continue;
    if (b->useGravity) b->velocity += gravity * delta;
    GameObject* o = b->gameObject();
    // Moves by the velocity already updated by gravity: from rest with delta 0.02, velocity
    // becomes -0.1962 and the body drops 0.003924.
    o->SetPosition(o->Position() + b->velocity * delta);
    float speed = b->angularVelocity.Magnitude();
    // The vector's direction is the axis and its length the degrees per second; multiplying on the
    // left turns the body about world axes.
    if (speed > 1e-4f) o->SetRotation(Quaternion::AngleAxis(speed * delta, b->angularVelocity) * o->Rotation());
  }

  // Contacts of each body's colliders with the colliders on its contact layers.
  std::vector<Contact> now;
  // An entry noted during the scan for delivery after it. The Refs let delivery notice colliders
  // that an earlier callback destroyed.
  struct Pending {
    Ref<Collider> a, b;
    bool solid;
    Collision forA, forB;
  };
  std::vector<Pending> entered;
  // Compares both orders, because a pair between two bodies can be found from either side.
  auto wasTouching = [this](const Collider* a, const Collider* b) {
    return std::any_of(touching_.begin(), touching_.end(),
                       [&](const Contact& k) { return (k.a == a && k.b == b) || (k.a == b && k.b == a); });
  };
  std::vector<Rigidbody*> bodies = bodies_;
  for (Rigidbody* body : bodies) {
    GameObject* bo = body->gameObject();
    if (bo->IsDestroyed() || !body->IsActiveAndEnabled()) continue;
    Collider* mine = body->OwnCollider();
    if (!mine || !mine->IsActiveAndEnabled()) continue;
    Vector3 c = mine->WorldCenter();
    float r = mine->BoundingRadius();
    // Visits the set bits from lowest to highest, clearing one each time: 0x300 gives layer 8,
    // then 9.
    for (uint32_t mask = body->contactMask; mask; mask &= mask - 1) {
      int layer = std::countr_zero(mask);
      for (Collider* other : layers_[layer]) {
        if (other == mine || other->gameObject() == bo || !other->IsActiveAndEnabled()) continue;
        Vector3 closest = other->ClosestPoint(c);
        Vector3 d = c - closest;
        float dist = d.Magnitude();
        if (dist >= r) continue;
        now.push_back({mine, other});
        bool solid = !mine->isTrigger && !other->isTrigger;
        // With the centre inside the other collider the closest point is the centre itself and
        // gives no direction, so the line between the centres is used, and straight up if those
        // coincide too.
        Vector3 normal = dist > 1e-5f ? d / dist : (c - other->WorldCenter()).Normalized();
        if (normal.SqrMagnitude() == 0) normal = Vector3::Up();
        if (solid && !body->isKinematic) {
          bo->SetPosition(bo->Position() + normal * (r - dist));  // push out, lose the inward speed
          float into = Vector3::Dot(body->velocity, normal);
          // Removes only the part of the velocity that points into the surface: (1, -4, 0) on
          // level ground becomes (1, 0, 0). The damping below then applies for each solid contact,
          // giving (0.9, 0, 0).
          if (into < 0) body->velocity -= normal * into;
          body->velocity = body->velocity * 0.9f;
          body->angularVelocity = body->angularVelocity * 0.9f;
          // The push moved the body, so the remaining colliders are tested from its new place.
          c = mine->WorldCenter();
        }
        bool isFresh = std::find(fresh_.begin(), fresh_.end(), mine) != fresh_.end() ||
                       std::find(fresh_.begin(), fresh_.end(), other) != fresh_.end();
        if (!isFresh && !wasTouching(mine, other))
          entered.push_back({mine, other, solid, {other, other->gameObject(), closest, normal}, {mine, bo, closest, -normal}});
      }
    }
  }
  // Both lists are settled before any callback runs: a collider registered by a handler stays
  // fresh for the next step, and one unregistered is pruned from the new pairs.
  touching_ = std::move(now);
  fresh_.clear();
  // Callbacks last: they may destroy or move what the step is looking at.
  for (Pending& p : entered) {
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
