// Physics, just what the game needs: rigid bodies (velocity, gravity, kinematic flag, impulse force and
// torque), box and sphere colliders with a trigger flag, trigger and collision contacts dispatched to
// behaviours, layers by name, ray casts against a layer mask, and taps that no widget took cast into
// the world. Stepped in frame step 2 (taps in step 1).
//
// Contacts are looked for between each awake rigid body and the colliders on the layers of its contact
// mask, so a body only pays for what it can touch; each layer's array of world bounds rejects the
// pairs and rays that cannot meet a collider before the exact test. A contact "enters" when two
// colliders that were apart in the previous step overlap; objects that appear already overlapping
// have not entered each other. Dynamic bodies are resolved against solid colliders as spheres (their
// collider's bounding sphere). Bodies at rest sleep (see Rigidbody), and decorative bodies are left
// alone where nothing is drawn. The bounds reject only what the exact tests would: rays and contacts
// come out as they would without them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Math.h"

namespace kg {

// Layers by name: "Default" 0, "Ground" 8, "Units" 9, "Pickups" 10, "Shield" 11, "Effects" 12.
namespace Layers {
int NameToLayer(const std::string& name);  // -1 for an unknown name
uint32_t Mask(std::initializer_list<const char*> names);
inline constexpr uint32_t Everything = 0xffffffffu;
}  // namespace Layers

class Rigidbody;

// An axis-aligned box in the world: the broad phase's bounds of a collider.
struct Bounds {
  Vector3 min, max;
  // Both tests without branches: they reject most of what they see, in no order a predictor learns.
  bool Overlaps(const Bounds& o) const {
    return (o.max.x >= min.x) & (o.min.x <= max.x) & (o.max.y >= min.y) & (o.min.y <= max.y) & (o.max.z >= min.z) &
           (o.min.z <= max.z);
  }
  // Whether the bounds of the sphere at `c` with radius `r` overlap these.
  bool OverlapsSphere(Vector3 c, float r) const {
    return (c.x + r >= min.x) & (c.x - r <= max.x) & (c.y + r >= min.y) & (c.y - r <= max.y) & (c.z + r >= min.z) &
           (c.z - r <= max.z);
  }
  // Whether the ray from `origin` along `direction` meets these within `length`.
  bool MeetsRay(Vector3 origin, Vector3 direction, float length) const;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  // The shape's centre in the object's own coordinates. Shapes change through their setters, so
  // that the broad phase hears of it.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
  }
  void OnEnable() override;
  void OnDisable() override;
  Rigidbody* AttachedRigidbody() const;
  // Radius of a sphere around the collider's world centre that holds it.
  virtual float BoundingRadius() const = 0;
  Vector3 WorldCenter() const { return gameObject()->TransformPoint(center_); }
  void BoundingSphere(Vector3& center, float& radius) const;
  // Closest point of the collider to `p` (p itself when inside), in world space.
  virtual Vector3 ClosestPoint(Vector3 p) const = 0;
  // Distance along the ray to the first hit, or a negative number.
  virtual float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const = 0;
  // The way out for a point inside: the outward normal of the nearest surface; `depth` is how far
  // below that surface the point lies.
  virtual Vector3 ExitNormal(Vector3 inside, float& depth) const = 0;
  // Bounds that hold the collider in the world, with a little room for rounding, kept until its
  // object moves or its shape changes. Pairs and rays that miss them cannot touch the collider.
  const Bounds& WorldBounds() const;

 protected:
  enum class Shape { Box, Sphere };
  explicit Collider(Shape shape) : shape_(shape) {}
  void ShapeChanged();
  Vector3 center_;

 private:
  friend class PhysicsWorld;
  const Shape shape_;
  Rigidbody* body_ = nullptr;   // the registered body on the same object, woken by contacts
  int layer_ = -1, slot_ = -1;  // where the world keeps it while registered
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
  }
  float BoundingRadius() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
  Vector3 ExitNormal(Vector3 inside, float& depth) const override;

  // The box in the world, kept until its object moves (ground tiles are asked by every walker's ray).
  struct World {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;
    Bounds bounds;
  };
  const World& InWorld() const {
    bool current =
        gameObject()->PoseVersion() == worldVersion_ && SameBits(size_, worldSize_) && SameBits(center_, worldCenter_);
    return current ? world_ : Refresh();
  }

 private:
  const World& Refresh() const;
  Vector3 size_ = Vector3::One();
  mutable World world_;
  mutable uint64_t worldVersion_ = ~uint64_t{0};
  // What a move that only translates the box keeps (the scrolling ground's moves): the turned and
  // scaled parts, and the object's rotation and scale they were made for.
  mutable Vector3 worldSize_, worldCenter_, worldScale_, offset_, extent_;
  mutable Quaternion worldRotation_{0, 0, 0, 0};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  float BoundingRadius() const override { return InWorld().radius; }
  Vector3 ClosestPoint(Vector3 p) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
  Vector3 ExitNormal(Vector3 inside, float& depth) const override;

  // The sphere in the world, kept until its object moves.
  struct World {
    Vector3 center;
    float radius = 0;
  };
  const World& InWorld() const {
    bool current = gameObject()->PoseVersion() == worldVersion_ && SameBits(radius_, worldRadius_) &&
                   SameBits(center_, worldCenter_);
    return current ? world_ : Refresh();
  }
  // Its bounds, made from the sphere in the world when first asked after it changed: a moving body's
  // own sphere is asked of every step, its bounds seldom (only rays and other bodies ask).
  const Bounds& BoundsInWorld() const;

 private:
  const World& Refresh() const;
  float radius_ = 0.5f;
  mutable World world_;
  mutable uint64_t worldVersion_ = ~uint64_t{0};
  mutable float worldRadius_ = 0;
  mutable Vector3 worldCenter_;
  mutable Bounds bounds_;
  mutable uint64_t refreshes_ = 0, boundsMadeAt_ = ~uint64_t{0};  // the refresh the bounds were made after
};

// The centre and radius of a sphere that holds the collider in the world (WorldCenter and
// BoundingRadius); a sphere collider's both from one look at its pose.
inline void Collider::BoundingSphere(Vector3& center, float& radius) const {
  if (shape_ == Shape::Sphere) {
    const SphereCollider::World& world = static_cast<const SphereCollider*>(this)->InWorld();
    center = world.center;
    radius = world.radius;
  } else {
    center = WorldCenter();
    radius = BoundingRadius();
  }
}

inline const Bounds& Collider::WorldBounds() const {
  return shape_ == Shape::Box ? static_cast<const BoxCollider*>(this)->InWorld().bounds
                              : static_cast<const SphereCollider*>(this)->BoundsInWorld();
}

// A body that physics moves. A dynamic body that has rested on solid ground for a moment falls
// asleep: physics neither moves nor tests it until it is woken, by an impulse, a new velocity or a
// move from outside, by an awake body's contact, or by the loss of a collider it rests on. Colliders
// without a body that are moved by their transform (the scrolling ground) do not wake it.
class Rigidbody : public Behaviour {
 public:
  Vector3 velocity;
  Vector3 angularVelocity;  // degrees per second about each world axis
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;  // physics does not move a kinematic body, but it still has contacts
  // The body moves nothing but what is drawn (a spent casing, debris): physics leaves it alone when
  // nothing draws the scene. Read at the body's first step: where nothing is drawn, the step then puts
  // it aside for as long as it stays registered.
  bool decorative = false;
  uint32_t contactMask = Layers::Everything;
  void AddForce(Vector3 impulse) { velocity += impulse / mass; }
  void AddTorque(Vector3 impulse) { angularVelocity += impulse / mass; }
  // The collider on the body's own object, if any (looked up once).
  Collider* OwnCollider() {
    if (!colliderLooked_) colliderLooked_ = true, collider_ = gameObject()->GetComponent<Collider>();
    return collider_;
  }
  bool IsSleeping() const { return asleep_; }
  void WakeUp() {
    asleep_ = false;
    restTime_ = 0;
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Collider* collider_ = nullptr;
  bool colliderLooked_ = false;
  int slot_ = -1;          // where the world keeps it while registered
  bool putAside_ = false;  // decorative where nothing is drawn: registered, but not among the bodies
  bool asleep_ = false;
  bool skipped_ = false;  // left alone through the current step: its contacts carry over
  float restTime_ = 0;    // seconds at rest on solid ground
  Vector3 restPosition_;  // where it fell asleep
  // The last step's turn, kept while the spin and the step's time stay as they were (a flying coin's).
  struct Turn {
    Vector3 angularVelocity;
    float delta = -1;  // no step has a negative time
    float speed = 0;   // degrees per second
    Quaternion rotation;
  } turn_;
  const Turn& TurnOver(float delta);
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Vector3 point;
  Vector3 normal;
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld : public EngineModule {
 public:
  Vector3 gravity{0, -9.81f, 0};
  bool drawn = true;  // something draws the scene (see Rigidbody::decorative)
  // Something on the layer moved: its bounds are brought up to date when next asked (moved along
  // with their parent where that is all that changed).
  void Moved(int layer) { ++epoch_[layer & 31]; }
  // A collider on the layer changed shape, came or went: its bounds are gathered again.
  void Reshaped(int layer) {
    ++epoch_[layer & 31];
    ++shapes_[layer & 31];
  }
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* b);
  void Unregister(Rigidbody* b);

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) const;
  void InputStep() override;
  void PhysicsStep(float delta) override;
  void ObjectDestroyed(GameObject& object) override;

 private:
  struct Contact {
    const Collider* a;  // the body's own collider
    const Collider* b;
    Rigidbody* body;
  };
  struct Pending {  // a contact that entered, delivered once the step is done
    Ref<Collider> a, b;
    bool solid;
    Collision forA, forB;
  };
  bool StaysAsleep(Rigidbody& body);
  void PutAside(Rigidbody*& listed);  // takes a decorative body out of the list where nothing is drawn
  void TestContacts(Rigidbody& body, Collider& mine, float delta);
  bool WasTouching(const Collider* a, const Collider* b) const;

  void Squeeze();
  // The bounds of the layer's colliders, by their place in the layer (holes never overlap), and the
  // runs of consecutive colliders under one parent (a ground tile's boxes), each with bounds that hold
  // all of theirs: what misses a run's bounds misses each of its colliders, so a test skips the run.
  // A run whose parent only moved (the scrolling ground, every frame), with nothing below it changed,
  // moves its bounds by as much instead of gathering them again: the run's own at once, its colliders'
  // as a test reaches them (most tests stop at the run's).
  struct Run {
    Bounds bounds;
    uint32_t begin, end;
    const GameObject* parent;
    GameObject::Pose gatheredUnder;  // the parent's world pose when the bounds were gathered
    Bounds gathered;
    float gatheredReach = 0;  // the largest value in the gathered bounds plus in the parent's position then
    Vector3 low, high;        // how far the colliders' gathered bounds have moved since (both ends)
    uint64_t parentPose = 0;  // the parent's PoseVersion the bounds were made for
  };
  struct Snapshot {
    uint64_t epoch = ~uint64_t{0}, shapes = ~uint64_t{0};
    std::vector<Bounds> gathered;         // of each collider, when gathered
    std::vector<uint64_t> localVersions;  // of each collider's object, when gathered
    std::vector<Run> runs;
    Bounds whole;  // holds every run's: a falling pickup high above the ground misses all of them at once
    // The bounds of the collider at `i` in `run`, now.
    Bounds At(const Run& run, size_t i) const { return {gathered[i].min + run.low, gathered[i].max + run.high}; }
  };
  const Snapshot& BoundsOf(int layer) const;
  // Whether a run's parent moved since the snapshot. Its colliders' objects, not derived since they
  // last moved, were not marked again, so that the layer's epoch did not hear of it.
  static bool ParentsMoved(const Snapshot& s);
  void Gather(int layer, Snapshot& s) const;
  static void Enclose(Snapshot& s);  // makes the whole layer's bounds from its runs'
  static bool MoveWithParents(const std::vector<Collider*>& list, Snapshot& s);

  // In the order registered. A removal leaves a hole (null) until a step finds a quarter of the list
  // holes and squeezes them out, so that removing one of many bullets costs no shifting.
  std::vector<Collider*> layers_[32];
  int live_[32] = {};
  uint32_t occupied_ = 0;           // layers with a collider
  uint32_t holed_ = 0;              // layers with holes
  std::vector<Rigidbody*> bodies_;  // in the order registered, with holes as the layers' lists
  size_t liveBodies_ = 0;
  // Decorative bodies where nothing is drawn (the heroes' casings, most of the bodies): no step looks
  // at them again, and their contacts carry over.
  std::vector<Rigidbody*> asideBodies_;
  // Each layer's bounds in one array, scanned by every ray and contact test without visiting the
  // colliders; kept while nothing on the layer moves, and moved along with a parent that only moved.
  uint64_t epoch_[32] = {}, shapes_[32] = {};
  mutable Snapshot snapshots_[32];
  std::vector<Contact> touching_;       // pairs overlapping after the last step
  std::vector<const Collider*> fresh_;  // registered since the last step: they enter nothing yet
  // Kept between steps so that a step allocates nothing.
  std::vector<Rigidbody*> stepBodies_;  // the bodies the step moves and tests
  std::vector<Contact> stepTouching_;
  std::vector<Pending> entered_;
};

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask = Layers::Everything);
}

}  // namespace kg
