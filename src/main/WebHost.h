// The browser front end: runs the app in the page's canvas from the browser's animation frames, with
// the same Engine::Tick as every other host and the real frame time. Touch is the primary pointer (the
// first finger down is followed by its identifier until it lifts; other fingers are ignored), the mouse
// stands in for it on desktop browsers, keys A-Z are the developer keys. The page being hidden is the
// app's pause; nothing is drawn while it is hidden or while the WebGL context is lost, and a restored
// context gets fresh GL resources while the game goes on untouched.
// Frame runs only once Start has run.
#pragma once

#include <memory>
#include <string>

#include "app/Content.h"
#include "platform/Engine.h"
#include "render/Renderer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace kg {

class WebHost {
 public:
  // Makes the WebGL context and the renderer: the slow part of the start, done while the browser
  // still loads the stored saves.
  explicit WebHost(Content content);
  ~WebHost();

  // Starts the app once the stored saves are loaded (the app reads them as it boots).
  void Start(Engine::Config config);

  // One animation frame.
  void Frame();
  // What the page's tests and tools ask for: "state" (the live record), "stored" (the record in the
  // save store), "game" (the game dump), "ui" (every widget, as the runner's `dump ui`), "buttons"
  // (clickable buttons with their CSS rectangles on the canvas), "frames" (frames drawn, contexts made).
  std::string Inspect(const std::string& what);

 private:
  void InstallCallbacks();
  bool CreateContext();
  void Resize();
  void MakeRenderer();
  // A point in CSS pixels on the canvas, as screen pixels of the portrait area (origin top left).
  Vector2 ToScreen(double cssX, double cssY) const;
  void OnTouch(int eventType, const EmscriptenTouchEvent& event);
  void OnMouse(int eventType, const EmscriptenMouseEvent& event);
  void OnVisibility(bool hidden);

  Content content_;
  std::unique_ptr<Engine> engine_;  // from Start on
  std::unique_ptr<render::Renderer> renderer_;
  render::Viewport viewport_;
  double cssScale_ = 1;  // framebuffer pixels per CSS pixel
  int context_ = 0;
  bool contextLost_ = false, hidden_ = false, firstFrameShown_ = false;
  long touchId_ = -1;  // the finger that is the pointer, -1 when none is down
  bool mouseDown_ = false;
  double lastFrameMs_ = -1;
  long long framesDrawn_ = 0;
  int contextsMade_ = 0;
};

}  // namespace kg
