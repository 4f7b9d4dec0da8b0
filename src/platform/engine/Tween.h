// Tweens: values of scene objects and widgets driven from a start to an end over a duration, on game
// or unscaled time, with an ease and a completion callback. A tween is linked to its target object:
// when that object is destroyed it stops without completing. Serviced once per frame after the waits;
// a tween counts time from the frame after it was made. Start values are read when the tween is made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace kg {

enum class Ease { OutQuad, OutBack, InBack, InCubic, InFlash, Linear };
float Evaluate(Ease ease, float t);

class TweenHandle;

class Tweens {
 public:
  struct State {
    Ref<GameObject> target;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool killed = false;
    uint64_t frameMade = 0;
    std::function<void(float eased)> apply;
    std::function<void()> onComplete;
  };

  // Position (world, x, y), local y and z, rotation, local scale of an object.
  static TweenHandle Move(GameObject* target, Vector3 to, float duration);
  static TweenHandle MoveX(GameObject* target, float to, float duration);
  static TweenHandle MoveY(GameObject* target, float to, float duration);
  static TweenHandle LocalMoveY(GameObject* target, float to, float duration);
  static TweenHandle LocalMoveZ(GameObject* target, float to, float duration);
  static TweenHandle Rotate(GameObject* target, Vector3 eulerDegrees, float duration);
  static TweenHandle Scale(GameObject* target, Vector3 to, float duration);
  // Any value: `apply` gets the eased progress from 0 to 1. Widget tweens are built on this.
  static TweenHandle Custom(GameObject* target, float duration, std::function<void(float)> apply);

  void Add(std::shared_ptr<State> state) { tweens_.push_back(std::move(state)); }
  size_t ActiveCount() const { return tweens_.size(); }
  // Whether a tween runs on unscaled time: it moves even while game time stands still.
  bool AnyUnscaled() const;
  // What a tween's callback threw: the engine logs it, and the other tweens go on.
  using Failed = std::function<void(const char* what)>;
  // Advances every running tween.
  void Step(float delta, float unscaledDelta, uint64_t frame, const Failed& failed);

 private:
  std::vector<std::shared_ptr<State>> tweens_;
};

// A weak handle to a tween, with the settings made fluently right after creation.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<Tweens::State>& s) : state_(s) {}
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& OnComplete(std::function<void()> action);
  // Stops the tween where it is, without completing it. Harmless on a finished or empty handle.
  void Kill();
  bool IsActive() const;

 private:
  std::weak_ptr<Tweens::State> state_;
};

}  // namespace kg
