// The renderer of the scene and the interface, shared by the desktop window and the browser: one call
// draws a frame into the current GL ES 3 / WebGL2 context: letterbox, backdrop and 3D scene, health
// bars, the widget tree. It reads the engine's scene after Tick and never changes game state. Front
// ends create it once their context exists and set the engine's Screen to the viewport's size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/FrameStats.h"
#include "render/UiBatch.h"

namespace kg {
class Engine;
}

namespace kg::render {

class SceneRenderer;
struct CameraView;
class UiRenderer;
class Portraits;

struct RendererConfig {
  std::string textFont;  // empty: the font found at build time
  std::string iconFont;
};

// Where the game's canvas sits in the framebuffer (GL pixels, origin bottom left); the rest is bars.
struct Viewport {
  int x = 0, y = 0, width = 1080, height = 1920;
  int framebufferWidth = 1080, framebufferHeight = 1920;
};

// The game's area of a framebuffer: all of it from the tallest phone to a landscape tablet (the canvas
// grows along the axis with room to spare: a phone's in height, a tablet's in width), up to 16:10
// wider than tall; a wider screen (a desktop window) gets the largest 16:10 area, centred between bars.
Viewport FitScreen(int framebufferWidth, int framebufferHeight);

class Renderer {
 public:
  using InterfacePainter = std::function<void(UiBatch& batch, Engine& engine)>;

  // Ready at once; throws std::runtime_error when a font cannot be read or a shader does not build.
  explicit Renderer(RendererConfig config = {});
  // For hosts that must not block (the browser's page): a renderer made in steps, one per call of
  // Prepare, each a few milliseconds (the buffers, the atlas), so that programs build in the
  // background. Models are built by the frames: those a frame draws first, then one a frame.
  struct InSteps {};
  Renderer(RendererConfig config, InSteps);
  ~Renderer();

  // Does the next step of the preparation; true once the renderer is ready. Throws as the constructor.
  bool Prepare();
  bool Ready() const { return step_ == kReady; }
  // Whether only the last step is left, taking the programs once built: a host may do other work
  // first, so that the driver has built them (and taken the uploads) by then and nothing waits.
  bool Uploaded() const { return step_ >= kProgramsStep; }
  // A share of work for a host's wait (the browser's, while the saves load): a step of the
  // preparation, the programs only once the driver has built them (so that nothing waits), and one
  // model ahead of the frames, which would otherwise build it. True while there is more to do.
  bool PrepareAhead();

  // Draws nothing until the renderer is ready.
  void Render(Engine& engine, const Viewport& viewport);
  const FrameStats& Stats() const { return stats_; }

  // Hides the widget tree, for pictures of the scene alone (the health bars stay).
  void SetInterfaceVisible(bool visible) { interfaceVisible_ = visible; }
  bool InterfaceVisible() const { return interfaceVisible_; }

  // Paints on the canvas over the widget tree (the desktop's frame figures, test overlays).
  void SetInterfacePainter(InterfacePainter painter) { painter_ = std::move(painter); }

 private:
  void DrawHealthBars(const CameraView& camera, float aspect, Vector2 canvas);

  static constexpr int kProgramsStep = 2, kReady = 3;
  RendererConfig config_;
  int step_ = 0;
  FontAtlas font_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<Portraits> portraits_;  // made the first time a frame shows a skin's picture
  UiBatch batch_{&font_};
  InterfacePainter painter_;
  FrameStats stats_;
  bool interfaceVisible_ = true;
};

// Saves the viewport's pixels of the current framebuffer as a PNG; false when it cannot be written.
bool SaveScreenshot(const std::string& path, const Viewport& viewport);

}  // namespace kg::render
