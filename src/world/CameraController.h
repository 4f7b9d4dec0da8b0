// CameraController: keeps the camera at a fixed offset from a target with a fixed viewing rotation,
// taken from one of several switchable settings. It glides there every frame (on the scaled step, so
// it freezes in a pause) and can be snapped at once. Runs in the per-frame update, where anything
// watches the game.
#pragma once

#include <vector>

#include "platform/data/Json.h"
#include "platform/engine/Behaviour.h"

namespace kg {

// One camera placement: position relative to the target, and the camera's world rotation.
struct CameraSettings {
  Vector3 offset;
  Vector3 rotation;  // Euler angles in degrees
  static constexpr auto Fields() {
    return std::tuple{json::F("offset", &CameraSettings::offset), json::F("rotation", &CameraSettings::rotation)};
  }
};

class CameraController : public Behaviour {
 public:
  static Ref<CameraController> instance;

  std::vector<CameraSettings> settingses;
  int curSettings = 0;
  Ref<GameObject> target;

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;

  // Snaps to the target with the current settings, then follows it.
  void SetTarget(GameObject* tr);
  // Follows `tr` from where the camera is now.
  void UpdateTarget(GameObject* tr) { target = tr; }
  void ChangeCameraSettings(int val, bool isSet);

 private:
  const CameraSettings& Current() const { return settingses.at(static_cast<size_t>(curSettings)); }
  void Snap(GameObject& to);
  // The current settings' rotation as a quaternion, worked out again only when its angles change.
  Quaternion Aim();
  Vector3 aimAngles_;
  Quaternion aim_;
  bool aimKnown_ = false;
  bool glides_ = true;  // follows every frame: something watches (see Start)
};

}  // namespace kg
