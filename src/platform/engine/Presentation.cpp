/*
 * Stamps mesh effects, particle plays and animator states with the running engine's game time, and
 * projects world points to screen pixels. WorldToScreenPoint and the tap ray in the physics both
 * take their lens from ScreenFieldOfView, so a change to that mapping must suit both.
 */
#include "platform/engine/Presentation.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"

namespace kg {

Ref<Camera> Camera::main;
const Statics::OnResetInstance resetCamera{"Camera::main", Camera::main};

void MeshRenderer::Flash() { flashTime = Engine::Current().clock().time; }
void MeshRenderer::Shake() { shakeTime = Engine::Current().clock().time; }
void MeshRenderer::Punch() { punchTime = Engine::Current().clock().time; }

void ParticleSystem::Play() {
  ++playCount;
  lastPlayTime = Engine::Current().clock().time;
}

void Animator::Play(const std::string& state, int /*layer*/) {
  state_ = state;
  stateStart_ = Engine::Current().clock().time;
  if (onPlay) onPlay(state);
}

void Animator::SetTrigger(const std::string& name) { lastTrigger_ = name; }

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

float ScreenFieldOfView(float fieldOfView, float aspect) {
  constexpr float kReferenceAspect = 9.f / 16.f;
  if (aspect <= 0 || aspect >= kReferenceAspect) return fieldOfView;
  // Widening the vertical angle keeps the horizontal one: at aspect 0.45 the tangent of the half
  // angle grows by 0.5625 / 0.45 = 1.25.
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * kReferenceAspect / aspect;
  return 2.f * std::atan(tanHalf) * Mathf::Rad2Deg;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Screen& screen = Engine::Current().screen();
  GameObject* self = gameObject();
  Vector3 local = Quaternion::Inverse(self->Rotation()) * (world - self->Position());
  float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  if (!SameBits(fieldOfView, lens_.fieldOfView) || !SameBits(aspect, lens_.aspect))
    lens_ = {fieldOfView, aspect, 1.f / std::tan(ScreenFieldOfView(fieldOfView, aspect) * Mathf::Deg2Rad * 0.5f)};
  const float f = lens_.focal;
  // A point level with or behind the camera is divided by 1e-4, which avoids a zero division and a
  // mirrored image. The returned z keeps its true sign, so a caller can tell such a point.
  float depth = local.z > 1e-4f ? local.z : 1e-4f;
  float ndcX = local.x * f / aspect / depth, ndcY = local.y * f / depth;
  return {(ndcX * 0.5f + 0.5f) * static_cast<float>(screen.width),
          (0.5f - ndcY * 0.5f) * static_cast<float>(screen.height), local.z};
}

}  // namespace kg
