// The 3D pass: walks the scene's active objects, groups every MeshRenderer by model (kind and, for
// heroes, skin) and draws each group with one instanced call, lit by a sun and the sky, fading into
// distance fog. Then soft round shadows, particle bursts and translucent models. Health bars found on
// the way are handed back for the interface pass. Reads the scene; changes nothing in it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "render/FrameStats.h"
#include "render/Gl.h"
#include "render/Matrix.h"
#include "render/Models.h"
#include "render/Particles.h"

namespace kg {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace kg

namespace kg::render {

struct CameraView {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 55.f, nearClip = 0.3f, farClip = 400.f;
};

// The camera the scene is seen from: Camera::main, or the battle's view when there is none.
CameraView SceneCamera();

// A health bar above a unit: an object with a "hpbar_bg" mesh (the bar, in its colour) and a child
// with a "hpbar_fill" mesh whose local x scale is the fill, 0 to 1. Drawn flat on the interface.
struct WorldBar {
  const GameObject* owner;
  Vector3 position;
  float width;  // world units
  float fill;
  Color backColor, fillColor;
};

class SceneRenderer {
 public:
  // Starts its programs building and makes its buffers; Finish completes it. Models are built when a
  // frame first draws them, and the rest one a frame after it (BuildSpareModel).
  SceneRenderer();
  ~SceneRenderer();
  // After a frame that built no model: the next kind no frame has drawn yet (heroes in the free skin),
  // so that none stalls a later frame of play by being built then. False once every kind is built.
  bool BuildSpareModel();
  // Outside frames (a host's wait): the next kind not built yet. False once every kind is built.
  bool BuildModelAhead() {
    builtThisFrame_ = false;
    return BuildSpareModel();
  }
  // Whether the programs are built (Finish would not wait).
  bool ProgramsDone() const { return pendingScene_->Done() && pendingSky_->Done(); }
  // Waits for the programs; throws std::runtime_error when one did not build.
  void Finish();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Draw(Engine& engine, const CameraView& camera, float aspect, FrameStats& stats);
  const std::vector<WorldBar>& Bars() const { return bars_; }
  // One model, lit as the scene lights it, into the current framebuffer and viewport (the shop's
  // portraits of the skins): the depth test on, nothing blended.
  void DrawModel(const std::string& kind, int variant, const Mat4& placement, const CameraView& camera, float aspect);

 private:
  struct Instance {
    Mat4 model;
    Color color;
    float flash = 0;  // 0 to 1: how far it is drawn white
  };
  struct Model {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    ModelInfo info;
    std::vector<Instance> instances;
  };

  Model& ModelFor(const std::string& kind, int variant);
  Model Upload(const MeshData& mesh, ModelInfo info);
  static constexpr float kBarWidth = 1.6f;  // world units at scale 1
  void Collect(GameObject& object, const Mat4& parent);
  // Points the instance attributes at the instances from `first` on in the instance buffer.
  void BindInstances(const Model& model, size_t first);
  void UseSceneProgram(const CameraView& camera, float aspect);
  void AddMesh(const GameObject& object, const MeshRenderer& mesh, const Mat4& world);
  float GlowOf(const Model& model) const;

  std::unique_ptr<PendingProgram> pendingScene_, pendingSky_;
  size_t nextSpare_ = 0;         // in ModelKinds()
  bool builtThisFrame_ = false;  // a model was built for the frame being drawn
  GLuint program_ = 0, skyProgram_ = 0, skyVao_ = 0;
  GLint uViewProj_ = -1, uCamera_ = -1, uGlow_ = -1, uRim_ = -1;
  GLint uSky_[6] = {-1, -1, -1, -1, -1, -1};  // forward, right, up, top, horizon, sea
  GLuint instanceBuffer_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;
  std::vector<Model*> drawOrder_;
  Model shadow_, spark_;
  std::vector<Instance> uploaded_;
  std::vector<Particle> particles_;
  std::vector<WorldBar> bars_;
  std::string key_;
  double now_ = 0;
};

}  // namespace kg::render
