// Small reusable behaviours that templates and scene objects carry, acting on their own timers or
// when the scene calls them (animation events, scene events):
//   UnitAnimator     front end of a unit's animation controller, with a start trigger out of step
//   RagdollForce     one push of a ragdoll's centre body
//   DestroyDelay     timed removal or hiding of effects and debris (and a fall-through for debris)
//   DestroyObject,
//   AnimationEvents  relays that raise a scene event
//   Billboard        keeps a world-space widget upright and unturned, after every update
// ExplodeScript (its own header) removes an effect after 2 s.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Presentation.h"
#include "platform/physics/Physics.h"

namespace kg {

class UnitAnimator : public Behaviour {
 public:
  Ref<Animator> animator;      // found on the same object before the first frame
  std::string startAnimation;  // trigger set once, 0 to 1 s after the start; empty sets none

  void Start() override;
  void Idle() { Trigger("idle"); }
  void Run() { Trigger("run"); }
  void Dead() { Trigger("dead"); }
  void Dance() { Trigger("dance"); }
  void Walk() { Trigger("walk"); }
  void Stop() { Trigger("stop"); }
  void SetSpeed(float speed) { animator->SetFloat("speed", speed); }

 private:
  void Trigger(const char* name) { animator->SetTrigger(name); }
};

class RagdollForce : public Behaviour {
 public:
  Ref<Rigidbody> center;
  float force = 20.f;
  // Pushes `center` along `dir` (made unit length) with `force`; a zero direction pushes nothing.
  void Force(Vector3 dir) { center->AddForce(dir.Normalized() * force); }
};

class DestroyDelay : public Behaviour {
 public:
  bool rbFall = false;  // after 2 s turn the collider into a trigger, so the body falls through
  bool hide = false;    // hide instead of destroy
  float delay = 10.f;

  void OnEnable() override;
  void DestroyObject() { Destroy(gameObject()); }
  void HideObject() { gameObject()->SetActive(false); }
  void RbOff();
};

class DestroyObject : public Behaviour {
 public:
  Event<> myEvent;
  void PlayEvent() { myEvent.Invoke(); }
};

class AnimationEvents : public Behaviour {
 public:
  Event<> myEvent;
  void PlayEvent() { myEvent.Invoke(); }
};

class Billboard : public Behaviour {
 public:
  static constexpr bool presentationOnly = true;
  void LateUpdate() override;

 private:
  // The camera's rotation it last faced, and the facing made of it: the camera seldom turns.
  Quaternion camera_{0, 0, 0, 0};
  Quaternion facing_;
};

}  // namespace kg
