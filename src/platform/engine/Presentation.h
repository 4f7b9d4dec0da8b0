// What the renderer draws, as game code describes it: meshes by kind with a colour, particle bursts,
// animation controllers, and the camera. Game code writes these; the renderer only reads them. In a
// headless run they are plain records that tests can inspect.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kg {

// A mesh drawn at its object's world transform. `mesh` names a model kind the renderer builds in code
// (for example "hero1", "enemy_walker", "coin"); `variant` picks a look within it (a hero's skin).
class MeshRenderer final : public Component {
 public:
  static constexpr float kFlashSeconds = 0.15f;  // a flash fades to nothing over this
  static constexpr float kShakeSeconds = 0.3f;   // a shake dies down over this
  static constexpr float kPunchSeconds = 0.45f;  // a punch swells the model and springs back over this

  std::string mesh;
  Color color = Color::White();
  int variant = 0;
  bool visible = true;
  // Game time of the last flash (a hit: the model is drawn white, fading), shake (a blow: the model and
  // everything below it are drawn shaking) and punch (a level gained: the model is drawn swollen,
  // springing back to its size); -1 for none. Only the drawing changes, never a transform.
  double flashTime = -1;
  double shakeTime = -1;
  double punchTime = -1;
  void Flash();
  void Shake();
  void Punch();
};

// A burst of particles of a kind ("muzzle", "hit", "smoke", "death", "create"), played on demand or
// once when its object appears.
class ParticleSystem final : public Behaviour {
 public:
  std::string kind;
  bool playOnAwake = true;
  int playCount = 0;
  double lastPlayTime = -1;  // game time of the last Play
  void Play();
  void Start() override {
    if (playOnAwake) Play();
  }
};

// An animation controller: states played by name, triggers, float parameters and a playback speed.
// The renderer poses models from the current state; the interface turns its states into tweens
// through `onPlay`.
class Animator final : public Component {
 public:
  float speed = 1.f;
  void Play(const std::string& state, int layer = 0);
  void SetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  const std::string& State() const { return state_; }
  double StateStartTime() const { return stateStart_; }
  const std::string& LastTrigger() const { return lastTrigger_; }
  std::function<void(const std::string& state)> onPlay;

 private:
  std::string state_;
  std::string lastTrigger_;
  double stateStart_ = 0;
  std::map<std::string, float> floats_;
};

// The vertical angle of view, in degrees, that a screen of `aspect` (width / height) shows for a camera
// whose `fieldOfView` is set for the 9:16 portrait reference: the same on 9:16 and wider screens; a
// taller phone keeps the reference's width of view and sees more of the world above and below.
float ScreenFieldOfView(float fieldOfView, float aspect);

// The camera that views the scene. The last one created is the main camera.
class Camera final : public Behaviour {
 public:
  static Ref<Camera> main;
  float fieldOfView = 55.f;  // vertical, degrees, on the 9:16 reference (see ScreenFieldOfView)
  float nearClip = 0.3f;
  float farClip = 400.f;
  void Awake() override { main = this; }
  // Screen pixels (origin top left) of a world point; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  // The lens for the last field of view and aspect asked (the marks over the battle ask every frame).
  struct Lens {
    float fieldOfView = -1, aspect = -1, focal = 0;
  };
  mutable Lens lens_;
};

}  // namespace kg
