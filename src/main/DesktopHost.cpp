// The desktop window host. Sections: window and context; events into the engine; drawing; report.
#include "main/DesktopHost.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <stdexcept>

#include "app/Scenes.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "render/Gl.h"
#include "render/Palette.h"

namespace kg {

// ---- window and context --------------------------------------------------------------------------

DesktopHost::DesktopHost(DesktopOptions options) : options_(std::move(options)) {
  if (!glfwInit()) throw std::runtime_error("no display to open a window on");
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  window_ = glfwCreateWindow(options_.width, options_.height, "Keelguard", nullptr, nullptr);
  if (!window_) {
    glfwTerminate();
    throw std::runtime_error("no OpenGL ES 3 context could be created");
  }
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);  // frame pacing by vsync
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetMouseButtonCallback(window_, OnButton);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwSetWindowIconifyCallback(window_, OnIconify);
  try {
    renderer_ = std::make_unique<render::Renderer>();
  } catch (...) {
    glfwDestroyWindow(window_);
    glfwTerminate();
    throw;
  }
  renderer_->SetInterfacePainter([this](render::UiBatch& batch, Engine&) { PaintOverlay(batch); });
}

DesktopHost::~DesktopHost() {
  renderer_.reset();  // GL objects go while the context is still current
  glfwDestroyWindow(window_);
  glfwTerminate();
}

bool DesktopHost::CloseRequested() const { return glfwWindowShouldClose(window_); }

// ---- events into the engine ----------------------------------------------------------------------

Vector2 DesktopHost::ToScreen(double x, double y) const {
  // Window coordinates to framebuffer pixels (they differ on high-density screens), then to the
  // game's area with the origin at its top left.
  int windowWidth = 1, windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  double sx = static_cast<double>(viewport_.framebufferWidth) / std::max(windowWidth, 1);
  double sy = static_cast<double>(viewport_.framebufferHeight) / std::max(windowHeight, 1);
  int top = viewport_.framebufferHeight - viewport_.y - viewport_.height;
  return {static_cast<float>(x * sx - viewport_.x), static_cast<float>(y * sy - top)};
}

void DesktopHost::OnCursor(GLFWwindow* window, double x, double y) {
  auto* self = static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
  if (self->engine_) self->engine_->input().QueuePointerMove(self->ToScreen(x, y));
}

void DesktopHost::OnButton(GLFWwindow* window, int button, int action, int /*mods*/) {
  auto* self = static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
  if (!self->engine_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  Vector2 at = self->ToScreen(x, y);
  if (action == GLFW_PRESS) self->engine_->input().QueuePointerDown(at);
  if (action == GLFW_RELEASE) self->engine_->input().QueuePointerUp(at);
}

void DesktopHost::OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
  auto* self = static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
  if (action != GLFW_PRESS || !self->engine_) return;
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) self->engine_->input().QueueKey(static_cast<Key>(key - GLFW_KEY_A));
  if (key == GLFW_KEY_F2) self->renderer_->SetInterfaceVisible(!self->renderer_->InterfaceVisible());
  if (key == GLFW_KEY_F3) self->overlay_ = !self->overlay_;
}

// Focus and minimising arrive as changes, so a window that never had a window manager (a CI display)
// is simply never paused.
void DesktopHost::OnFocus(GLFWwindow* window, int focused) {
  auto* self = static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
  self->focused_ = focused == GLFW_TRUE;
}

void DesktopHost::OnIconify(GLFWwindow* window, int iconified) {
  auto* self = static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
  self->iconified_ = iconified == GLFW_TRUE;
}

void DesktopHost::UpdatePause(Engine& engine) {
  bool away = iconified_ || !focused_;
  if (away == away_) return;
  away_ = away;
  engine.SetPaused(away);  // the game saves its record on pause
}

float DesktopHost::BeginFrame(Engine& engine, float fixedStep) {
  engine_ = &engine;
  glfwPollEvents();
  // Nothing is drawn while minimised: wait for the window to come back (or to be closed).
  while (iconified_ && !glfwWindowShouldClose(window_)) {
    UpdatePause(engine);
    glfwWaitEvents();
  }
  UpdatePause(engine);
  int width = 0, height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  viewport_ = render::FitScreen(std::max(width, 1), std::max(height, 1));
  engine.screen() = {viewport_.width, viewport_.height};

  double now = glfwGetTime();
  double step = lastTime_ < 0 ? fixedStep : now - lastTime_;
  lastTime_ = now;
  // A screenshot run steps like a headless run, so frame N is the same picture every time; a live
  // run uses the real frame time, capped so a stall (a dragged window) is not one giant step.
  if (!options_.screenshot.empty()) return fixedStep;
  return static_cast<float>(std::clamp(step, 0.0, 0.1));
}

// ---- drawing -------------------------------------------------------------------------------------

void DesktopHost::EndFrame(Engine& engine, long long frame, double logicSeconds) {
  const bool screenshot = !options_.screenshot.empty() && frame == options_.screenshotAt;
  // A scene just loaded shows once complete; until then the window keeps the last frame it showed.
  if (!ShowsCompleteScene(engine) && !screenshot) return;
  auto start = std::chrono::steady_clock::now();
  renderer_->Render(engine, viewport_);
  double submit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  logic_.Add(logicSeconds);
  submit_.Add(submit);
  drawCalls_.Add(renderer_->Stats().drawCalls);
  triangles_.Add(static_cast<double>(renderer_->Stats().triangles));
  if (screenshot) {
    screenshotTaken_ = true;
    screenshotSaved_ = render::SaveScreenshot(options_.screenshot, viewport_);
    engine.Quit();
  }
  glfwSwapBuffers(window_);
}

std::string DesktopHost::ScreenshotProblem() const {
  if (options_.screenshot.empty() || screenshotSaved_) return {};
  if (!screenshotTaken_) return Format("the run ended before frame {}; no screenshot was saved", options_.screenshotAt);
  return Format("the screenshot {} cannot be written", options_.screenshot);
}

void DesktopHost::PaintOverlay(render::UiBatch& batch) const {
  if (!overlay_ || logic_.frames == 0) return;
  const render::FrameStats& s = renderer_->Stats();
  std::string line = Format("{} draws  {} tris  logic {:.2f} ms  render {:.2f} ms", s.drawCalls, s.triangles,
                            logic_.sum / logic_.frames * 1e3, submit_.sum / submit_.frames * 1e3);
  batch.RoundedRect({20, 1840, 1040, 60}, 18, render::palette::kPanel);
  batch.Text(line, {540, 1870}, 34, render::palette::kText, render::TextAlign::Center);
}

// ---- report --------------------------------------------------------------------------------------

json::Json DesktopHost::Figures::Describe(double unit) const {
  json::Json j;
  j["mean"] = frames ? sum / static_cast<double>(frames) * unit : 0.0;
  j["peak"] = peak * unit;
  return j;
}

void DesktopHost::AddToReport(json::Json& report) const {
  json::Json render;
  render["frames_drawn"] = drawCalls_.frames;
  render["draw_calls"] = drawCalls_.Describe(1);
  render["triangles"] = triangles_.Describe(1);
  render["logic_ms"] = logic_.Describe(1e3);
  render["render_submit_ms"] = submit_.Describe(1e3);
  report["render"] = render;
}

}  // namespace kg
