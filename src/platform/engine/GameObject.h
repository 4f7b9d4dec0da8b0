// Scene objects: name, layer, active flag, transform (local values, world values derived through the
// parent chain), parent, ordered children and components. The engine owns every object; game code
// creates them with GameObject::Create or a Template, and ends them with Destroy at the end of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace kg {

class Component;
class Engine;
// What the engine needs to know of a component's class (see Behaviour.h).
template <class T>
constexpr unsigned TraitsOf();
// An address that stands for a component class: a component keeps the one of the class it was added
// as, so that finding a final class compares addresses instead of walking a dynamic_cast.
template <class T>
inline constexpr char kComponentKind = 0;

class GameObject final : public Object {
 public:
  // A new active object under `parent` (or at the root), at the parent's origin.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return dying_; }  // marked for destruction at the end of this frame

  // Transform. Setting a value an object already has changes nothing, and moves nothing below it.
  // Values come by reference: passed by value, a quaternion is packed through the stack in halves and
  // read back whole before those stores are done, which stalls every call.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    LocalChanged(kOffsetKept);
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    LocalChanged(kRotationKept);
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    LocalChanged(kScaleKept);
  }
  Vector3 Position() const { return WorldPose().position; }
  void SetPosition(const Vector3& world);
  Quaternion Rotation() const { return WorldPose().rotation; }
  void SetRotation(const Quaternion& world);
  Vector3 LossyScale() const { return WorldPose().scale; }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 TransformPoint(Vector3 local) const {
    const Pose& p = WorldPose();
    return p.position + p.rotation * Vector3::Scale(p.scale, local);
  }
  // Position, rotation and scale in the world, derived through the parent chain and kept until this
  // object or one above it moves.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
  };
  const Pose& WorldPose() const { return poseDirty_ ? DerivePose() : pose_; }
  // Changes whenever the world pose is derived anew: lets others keep values computed from it.
  uint64_t PoseVersion() const {
    WorldPose();
    return poseVersion_;
  }
  // Changes whenever the local position, rotation or scale or the parent changes: with the parent's
  // world pose, everything the world pose is made of.
  uint64_t LocalVersion() const { return localVersion_; }
  Vector3 InverseTransformPoint(const Vector3& world) const;
  // Rotates by `degrees` about `axis` given in the object's own coordinates.
  void Rotate(Vector3 axis, float degrees) { SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis)); }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<GameObject*>& Children() const { return children_; }
  int SiblingIndex() const;
  // Moves this object to the end of its parent's children (drawn last, over its siblings).
  void SetAsLastSibling();
  // The first descendant (depth first) whose name is `name`, or nullptr.
  GameObject* Find(const std::string& name) const;
  // Names from the root down to this object, joined by '/'.
  std::string Path() const;
  bool IsPersistent() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), TraitsOf<T>(), &kComponentKind<T>);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  ~GameObject() override;

 private:
  friend class Engine;
  friend class PhysicsWorld;
  explicit GameObject(std::string name);  // out of line: the components are complete only there
  void Attach(std::unique_ptr<Component> component, unsigned traits, const void* kind);
  // The component as a T, or null. No class derives from a final one: it is T only if added as T.
  // For any other class, whether a component is a T depends only on the class it was added as (its
  // kind), so dynamic_cast is asked once per kind and T and the answer kept (KindIs).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>)
      return KindOf(*c) == &kComponentKind<T> ? static_cast<T*>(c) : nullptr;
    else if constexpr (std::is_base_of_v<Component, T>)
      return KindIs<T>(c) ? static_cast<T*>(c) : nullptr;
    else
      return KindIs<T>(c) ? dynamic_cast<T*>(c) : nullptr;  // an interface: a cross cast
  }
  // Whether `c` is a T, from a table per T of the kinds met. A kind keeps the first free slot from where
  // its address falls, so that two kinds never take turns in one slot and dynamic_cast is asked once per
  // kind; a full table (more kinds than slots, more than the game has) asks each time. The table holds
  // facts of the program's classes, the same for every engine, so no reset forgets it.
  template <class T>
  static bool KindIs(Component* c) {
    struct Slot {
      const void* kind;
      bool is;
    };
    constexpr size_t kSlots = 128;
    static Slot slots[kSlots] = {};
    const void* kind = KindOf(*c);
    size_t at = reinterpret_cast<uintptr_t>(kind) % kSlots;  // kinds are distinct bytes, close together
    for (size_t tried = 0; tried < kSlots; ++tried, at = (at + 1) % kSlots) {
      Slot& slot = slots[at];
      if (slot.kind == kind) return slot.is;
      if (!slot.kind) {
        slot = {kind, dynamic_cast<T*>(c) != nullptr};
        return slot.is;
      }
    }
    return dynamic_cast<T*>(c) != nullptr;
  }
  static const void* KindOf(const Component& c);  // in Behaviour.h, where Component is complete
  void RefreshActive(bool parentActive);
  const Pose& DerivePose() const;
  void CollidersMoved();  // tells physics
  void LocalChanged(unsigned lost) {
    kept_ &= ~lost;
    ++localVersion_;
    MarkPoseDirty();
  }
  // A dirty object's descendants are dirty too, so marking stops where it finds one already marked.
  void MarkPoseDirty() {
    if (poseDirty_) return;
    poseDirty_ = true;
    if (colliders_) CollidersMoved();
    for (GameObject* child : children_) child->MarkPoseDirty();
  }

  // The transform's state comes first and together, where the engine's update passes ask for an
  // object ahead of its update: a frame's moves and reads touch these fields and few others.
  GameObject* parent_ = nullptr;
  mutable bool poseDirty_ = true;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dying_ = false;
  // The parts of the world pose still valid while the parent's rotation and scale stay as they were:
  // the turned offset (kept while the local position is), the rotation and the scale. A child of an
  // object that only moves needs nothing but its parent's position plus the same offset.
  static constexpr unsigned kOffsetKept = 1, kRotationKept = 2, kScaleKept = 4;
  static constexpr unsigned kTurnKept = kRotationKept | kScaleKept;
  mutable unsigned kept_ = 0;
  // Raised whenever a derive works out the world rotation or scale anew: a child compares its parent's
  // with the one it saw last, instead of comparing the parent's rotation and scale themselves.
  mutable uint64_t turnVersion_ = 0;
  mutable uint64_t parentTurn_ = 0;  // the parent's turnVersion_ when this object's kept parts were made
  int colliders_ = 0;                // registered with physics
  int layer_ = 0;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  mutable Pose pose_;
  uint64_t localVersion_ = 0;
  mutable uint64_t poseVersion_ = 0;
  std::vector<GameObject*> children_;
  mutable Vector3 offset_;
  int bodies_ = 0;           // rigid bodies registered with physics
  bool persistent_ = false;  // set on roots kept across scene loads
  uint64_t serial_ = 0;      // creation number
  uint32_t place_ = 0;       // in the engine's list of objects, kept as it adds and squeezes
  std::string name_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks `object` and everything below it for destruction at the end of the frame. Null is ignored.
void Destroy(GameObject* object);
// Keeps the root of `object` alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace kg
