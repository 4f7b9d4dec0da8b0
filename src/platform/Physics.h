// Physics, just what the game needs: rigid bodies (velocity, gravity, kinematic flag, impulse force and
// torque), box and sphere colliders with a trigger flag, trigger and collision contacts dispatched to
// behaviours, layers by name, ray casts against a layer mask, and taps that no widget took cast into
// the world. Stepped in frame step 2 (taps in step 1).
//
// Contacts are looked for between each rigid body and the colliders on the layers of its contact mask,
// so a body only pays for what it can touch. A contact "enters" when two colliders that were apart in
// the previous step overlap; objects that appear already overlapping have not entered each other.
// Dynamic bodies are resolved against solid colliders as spheres (their collider's bounding sphere).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineModule.h"
#include "platform/Math.h"

namespace kg {

// Layers by name: "Default" 0, "Ground" 8, "Units" 9, "Pickups" 10, "Shield" 11, "Effects" 12.
namespace Layers {
int NameToLayer(const std::string& name);  // -1 for an unknown name
uint32_t Mask(std::initializer_list<const char*> names);
inline constexpr uint32_t Everything = 0xffffffffu;
}  // namespace Layers

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vector3 center;  // in the object's own coordinates
  void OnEnable() override;
  void OnDisable() override;
  Rigidbody* AttachedRigidbody() const;
  // Radius of a sphere around the collider's world centre that holds it.
  virtual float BoundingRadius() const = 0;
  Vector3 WorldCenter() const { return gameObject()->TransformPoint(center); }
  // Closest point of the collider to `p` (p itself when inside), in world space.
  virtual Vector3 ClosestPoint(Vector3 p) const = 0;
  // Distance along the ray to the first hit, or a negative number.
  virtual float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const = 0;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::One();
  float BoundingRadius() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;

  // The box in the world, kept until its object moves (ground tiles are asked by every walker's ray).
  struct World {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;
    Vector3 min, max;  // its axis-aligned bounds
  };
  const World& InWorld() const;

 private:
  mutable World world_;
  mutable uint64_t worldVersion_ = ~uint64_t{0};
  mutable Vector3 worldSize_, worldCenter_;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  float BoundingRadius() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
};

class Rigidbody : public Behaviour {
 public:
  Vector3 velocity;
  Vector3 angularVelocity;  // degrees per second about each world axis
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;  // physics does not move a kinematic body, but it still has contacts
  uint32_t contactMask = Layers::Everything;
  void AddForce(Vector3 impulse) { velocity += impulse / mass; }
  void AddTorque(Vector3 impulse) { angularVelocity += impulse / mass; }
  // The collider on the body's own object, if any (looked up once).
  Collider* OwnCollider() {
    if (!colliderLooked_) colliderLooked_ = true, collider_ = gameObject()->GetComponent<Collider>();
    return collider_;
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  Collider* collider_ = nullptr;
  bool colliderLooked_ = false;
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
    const Collider* a;
    const Collider* b;
  };
  std::vector<Collider*> layers_[32];
  std::vector<Rigidbody*> bodies_;
  std::vector<Contact> touching_;      // pairs overlapping after the last step
  std::vector<const Collider*> fresh_;  // registered since the last step: they enter nothing yet
};

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask = Layers::Everything);
}

}  // namespace kg
