// The desktop window: a GLFW window with an OpenGL ES 3 context (through EGL), the renderer, and the
// glue between them and the engine. The mouse is the primary pointer, keys A-Z are the developer keys,
// F2 hides the interface, F3 shows the frame figures. Losing focus or minimising pauses the app; closing the
// window quits it. The game fills the window from a phone's shape to a 16:10 landscape one, and stays
// centred between bars in a wider one. A scene just loaded is drawn once complete (app/Scenes.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Runner.h"
#include "render/Renderer.h"

struct GLFWwindow;

namespace kg {

struct DesktopOptions {
  std::string screenshot;  // save frame `screenshotAt` here and quit
  long long screenshotAt = 1;
  int width = 540, height = 960;
};

class DesktopHost final : public FrameHost {
 public:
  // Opens the window; throws std::runtime_error when there is no display or no GL ES 3 context.
  explicit DesktopHost(DesktopOptions options);
  ~DesktopHost() override;

  float BeginFrame(Engine& engine, float fixedStep) override;
  void EndFrame(Engine& engine, long long frame, double logicSeconds) override;
  bool CloseRequested() const override;
  void AddToReport(json::Json& report) const override;

  // Why an asked-for screenshot is missing (its frame never came, or its file cannot be written), or
  // empty when there is none to report.
  std::string ScreenshotProblem() const;

 private:
  struct Figures {
    long long frames = 0;
    double sum = 0, peak = 0;
    void Add(double v) {
      ++frames;
      sum += v;
      peak = std::max(peak, v);
    }
    json::Json Describe(double unit) const;
  };
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnButton(GLFWwindow* window, int button, int action, int mods);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnIconify(GLFWwindow* window, int iconified);
  Vector2 ToScreen(double x, double y) const;
  void UpdatePause(Engine& engine);
  void PaintOverlay(render::UiBatch& batch) const;

  DesktopOptions options_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  render::Viewport viewport_;
  Engine* engine_ = nullptr;  // the engine of the frame being run, for the input callbacks
  double lastTime_ = -1;
  bool focused_ = true, iconified_ = false, away_ = false, overlay_ = false, screenshotTaken_ = false,
       screenshotSaved_ = false;
  Figures drawCalls_, triangles_, logic_, submit_;
};

}  // namespace kg
