/*
 * Makes tweens and advances them. The factory functions read the start value at once, wrap the
 * change in an apply function and hand the state to the engine's Tweens, which owns it; the caller
 * gets a weak handle for settings. Step then feeds eased progress to apply, runs onComplete at the
 * end and drops killed states last, so that nothing is freed while callbacks run.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

#include "platform/engine/Catching.h"
#include "platform/engine/Engine.h"

namespace kg {

float Evaluate(Ease ease, float t) {
  constexpr float overshoot = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return -t * (t - 2.f);
    // Passes the end and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
    case Ease::OutBack: {
      float u = t - 1.f;
      return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    // Backs away from the start first: t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((overshoot + 1.f) * t - overshoot);
    case Ease::InCubic: return t * t * t;
    case Ease::InFlash: {
      // Accelerates in with one flicker: a quick dip half way through.
      float base = t * t;
      // The product of the sines is positive in the first half and negative in the second, so the
      // value runs below t * t and then above it: about -0.04 at t = 0.25 and 0.67 at t = 0.75.
      float flicker = 0.15f * std::sin(t * Mathf::PI) * std::sin(t * Mathf::PI * 2.f);
      return t >= 1.f ? 1.f : base - flicker;
    }
  }
  return t;
}

namespace {
TweenHandle Make(GameObject* target, float duration, std::function<void(float)> apply) {
  auto state = std::make_shared<Tweens::State>();
  state->target = target;
  state->duration = duration;
  state->apply = std::move(apply);
  state->frameMade = Engine::Current().clock().frameCount;
  Engine::Current().tweens().Add(state);
  return TweenHandle(state);
}
}  // namespace

TweenHandle Tweens::Custom(GameObject* target, float duration, std::function<void(float)> apply) {
  return Make(target, duration, std::move(apply));
}

TweenHandle Tweens::Move(GameObject* target, Vector3 to, float duration) {
  Vector3 from = target->Position();
  return Make(target, duration,
              [target, from, to](float t) { target->SetPosition(Vector3::LerpUnclamped(from, to, t)); });
}

namespace {
// One coordinate of the world or the local position.
TweenHandle AxisTween(GameObject* target, float Vector3::*axis, bool local, float to, float duration) {
  // Read anew at each step, so that just the one coordinate is overwritten and a MoveX and a MoveY
  // can run on the same object together.
  auto get = [target, local] { return local ? target->LocalPosition() : target->Position(); };
  float from = get().*axis;
  return Make(target, duration, [target, local, axis, from, to, get](float t) {
    Vector3 p = get();
    p.*axis = Mathf::LerpUnclamped(from, to, t);
    if (local)
      target->SetLocalPosition(p);
    else
      target->SetPosition(p);
  });
}
}  // namespace

TweenHandle Tweens::MoveX(GameObject* target, float to, float duration) {
  return AxisTween(target, &Vector3::x, false, to, duration);
}
TweenHandle Tweens::MoveY(GameObject* target, float to, float duration) {
  return AxisTween(target, &Vector3::y, false, to, duration);
}
TweenHandle Tweens::LocalMoveY(GameObject* target, float to, float duration) {
  return AxisTween(target, &Vector3::y, true, to, duration);
}
TweenHandle Tweens::LocalMoveZ(GameObject* target, float to, float duration) {
  return AxisTween(target, &Vector3::z, true, to, duration);
}

TweenHandle Tweens::Rotate(GameObject* target, Vector3 eulerDegrees, float duration) {
  Quaternion from = target->Rotation(), to = Quaternion::Euler(eulerDegrees);
  return Make(target, duration, [target, from, to](float t) { target->SetRotation(Quaternion::Slerp(from, to, t)); });
}

TweenHandle Tweens::Scale(GameObject* target, Vector3 to, float duration) {
  Vector3 from = target->LocalScale();
  return Make(target, duration,
              [target, from, to](float t) { target->SetLocalScale(Vector3::LerpUnclamped(from, to, t)); });
}

void Tweens::Step(float delta, float unscaledDelta, uint64_t frame, const Failed& failed) {
  // Taken before the loop, so that tweens added by callbacks wait for the next step.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Completions may add tweens and move the vector, but not the states, which only go below.
    State* s = tweens_[i].get();
    if (s->killed) continue;
    GameObject* target = s->target.Get();
    // The movement functions capture the target as a plain pointer, so this check has to come
    // before apply.
    if (!target || target->IsDestroyed()) {
      s->killed = true;
      continue;
    }
    if (s->frameMade >= frame) continue;
    s->elapsed += s->unscaled ? unscaledDelta : delta;
    // The slack absorbs rounding in the summed steps. A finished tween applies exactly 1 whatever
    // its ease, and one of zero duration finishes on the first step that counts.
    bool done = s->elapsed + 1e-6f >= s->duration;
    float t = done || s->duration <= 0 ? 1.f : s->elapsed / s->duration;
    float value = done ? 1.f : Evaluate(s->ease, t);
    Catching([s, value] { s->apply(value); }, failed);
    if (done) {
      // Marked before the callback, so that the handle already reads as inactive inside
      // onComplete.
      s->killed = true;
      if (s->onComplete) Catching(s->onComplete, failed);
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<State>& s) { return s->killed; });
}

bool Tweens::AnyUnscaled() const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [](const std::shared_ptr<State>& s) { return s->unscaled && !s->killed; });
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto s = state_.lock()) s->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (auto s = state_.lock()) s->onComplete = std::move(action);
  return *this;
}
void TweenHandle::Kill() {
  if (auto s = state_.lock()) s->killed = true;
}
bool TweenHandle::IsActive() const {
  auto s = state_.lock();
  return s && !s->killed;
}

}  // namespace kg
