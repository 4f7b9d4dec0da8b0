/*
 * Computes a small offset and scale from the animator's state and the clock, keeping nothing
 * between calls. A brief recoil or lunge is set first, then the endless bob or breath is combined
 * with it.
 */
#include "render/Poses.h"

#include <cmath>

#include "platform/engine/Presentation.h"

namespace kg::render {

Mat4 PoseOf(const Animator& animator, std::string_view kind, double now, float phase) {
  const float t = static_cast<float>(now);
  const float since = static_cast<float>(now - animator.StateStartTime());
  const bool enemy = kind.starts_with("enemy_");
  Vector3 offset, scale = Vector3::One();
  if (animator.State() == "Fire" && since < 0.12f) {
    float k = 1.f - since / 0.12f;
    offset.z = -0.12f * k;  // kicks back toward the camera
  } else if (animator.State() == "attack" && since < 0.45f) {
    // Half a sine wave: out and back, deepest at 0.225 s, with no jump at either end.
    float k = std::sin(since / 0.45f * Mathf::PI);
    offset.z = -0.5f * k;  // lunges at the vessel (enemies face -z)
    scale = {1.f + 0.1f * k, 1.f - 0.08f * k, 1.f + 0.1f * k};
  }
  if (enemy) {
    float step = std::abs(std::sin(t * 5.f * animator.speed + phase));
    offset.y += 0.08f * step;
  } else {
    scale.y *= 1.f + 0.015f * std::sin(t * 2.f + phase);
  }
  return Mat4::Place(offset, Quaternion::Identity(), scale);
}

}  // namespace kg::render
