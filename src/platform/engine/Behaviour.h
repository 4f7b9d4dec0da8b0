// Components and behaviours: what game code attaches to scene objects. A Behaviour receives the
// lifecycle callbacks in the engine's frame order (see Engine.h) and owns its waits: routines that
// stop with its object's deactivation or destruction, and named invocations that stop with destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/GameObject.h"

namespace kg {

class Behaviour;
class Collider;
struct Collision;

class Component : public Object {
 public:
  GameObject* gameObject() const { return owner_; }
  // This component as a behaviour, or null: the engine asks it of every component it wakes, enables,
  // disables and destroys, far more cheaply than a dynamic_cast.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  // A handle to this component that dies with it.
  template <class Self>
  Ref<Self> RefTo(Self* self) const {
    return Ref<Self>(this, self);
  }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const void* kind_ = nullptr;  // the class it was added as (kComponentKind)
};

inline const void* GameObject::KindOf(const Component& c) { return c.kind_; }

class Behaviour : public Component {
 public:
  Behaviour* AsBehaviour() final { return this; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && gameObject()->ActiveInHierarchy(); }

  // Runs `action` after `seconds` of game time (or unscaled time), never within this frame.
  // The wait ends without calling back when this behaviour's object is deactivated or destroyed.
  void StartRoutine(float seconds, std::function<void()> action, bool unscaledTime = false);
  // Named delayed invocation: like a routine, but it survives deactivation and ends only with the
  // behaviour. `name` identifies it for CancelInvoke.
  void Invoke(std::string name, float seconds, std::function<void()> action);
  void CancelInvoke(const std::string& name);

  // Lifecycle; see Engine.h for when each runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*contact*/) {}
  // The primary pointer went down on this object's collider and on no widget.
  virtual void OnTap() {}

 private:
  friend class Engine;
  friend class Scheduler;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  unsigned epoch_ = 0;         // raised on each deactivation; routines of older epochs end
  unsigned long long order_ = 0;
  // Whether the engine listed it for Update and LateUpdate: a death searches only those lists.
  bool listedForUpdate_ = false, listedForLateUpdate_ = false;
  // Its places in the engine's lists of behaviours, updates and late updates, kept as the lists add
  // and squeeze: a death finds it there without a search (see CreationList).
  uint32_t behaviourPlace_ = 0, updatePlace_ = 0, lateUpdatePlace_ = 0;
};

// What the engine needs to know of a component's class, read from the class when it is added:
// - HasUpdate, HasLateUpdate: the class overrides that callback. The engine lists a behaviour for
//   Update or LateUpdate only then, so the many behaviours that only react (colliders, bodies, slots)
//   cost nothing per frame.
// - PresentationOnly: the class declares `static constexpr bool presentationOnly = true`; it changes
//   nothing but what is drawn, and an engine that draws nothing (a headless run) skips its per-frame
//   callbacks.
// - Indexed: the (final) class declares `static constexpr bool indexed = true`; the engine keeps its
//   components in a list of their own, so finding them all costs their number, not a scan.
namespace Trait {
inline constexpr unsigned HasUpdate = 1, HasLateUpdate = 2, PresentationOnly = 4, Indexed = 8;
}

template <class T>
constexpr unsigned TraitsOf() {
  unsigned traits = 0;
  if constexpr (requires { requires T::indexed; }) {
    static_assert(std::is_final_v<T>, "an indexed class must be final: its list holds that class alone");
    traits |= Trait::Indexed;
  }
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) traits |= Trait::HasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) traits |= Trait::HasLateUpdate;
    if constexpr (requires { requires T::presentationOnly; }) traits |= Trait::PresentationOnly;
  }
  return traits;
}

}  // namespace kg
