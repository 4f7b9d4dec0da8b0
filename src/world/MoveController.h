// MoveController: a path follower for any scene object. It moves its object through a list of way
// points at a constant speed in game time, shuttling back and forth, or halting at either end and
// calling back. Runs in the per-frame update; placed and set up by the scene, driven by no other code.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace kg {

class MoveController : public Behaviour {
 public:
  std::vector<Ref<GameObject>> positions;  // way points, in path order; their world positions count
  float speed = 0;                         // world units per second
  bool isEndStop = false;                  // halt at either end instead of turning back
  int curIndex = 0;                        // the way point being approached
  bool isForward = true;

  bool IsActivate() const { return isActivate_; }
  void SetIsActivate(bool value) { isActivate_ = value; }
  bool IsLook() const { return isLook_; }
  void SetIsLook(bool value) { isLook_ = value; }
  // Called when an end stop is reached; replaces any earlier callback (empty is allowed).
  void SetActionOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

  void Start() override { isActivate_ = true; }
  void Update() override;

 private:
  void Advance();
  bool isActivate_ = false;
  std::function<void()> onComplete_;
  bool isLook_ = false;
};

}  // namespace kg
