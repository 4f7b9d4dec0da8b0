// The browser front end: runs the app in the page's canvas from the browser's animation frames, with
// the same Engine::Tick as every other host and the real frame time. Touch is the primary pointer (the
// first finger down is followed by its identifier until it lifts; other fingers are ignored), the mouse
// stands in for it on desktop browsers, keys A-Z are the developer keys. The page being hidden, or a
// phone held sideways (the page then asks to turn it upright), is the app's pause; nothing is drawn
// while it lasts or while the WebGL context is lost, and a restored
// context gets fresh GL resources while the game goes on untouched.
// While the game stands still (game time stopped, nothing on unscaled time, and the last frame drew the
// same picture as the one before) no frame is ticked or drawn until input, a resize or the page's
// return wakes it: an open window costs a phone's battery nothing.
// The start is spread over short tasks that follow each other at once (content, context, the renderer's
// uploads, the saves, with the renderer's programs and models made meanwhile while they load, the boot,
// the level scene's first frames, the renderer's programs if not taken yet: by then built),
// so that no task blocks the page and its loading bar moves; the first frame drawn shows the level
// scene complete, and so does the first after a replay or a reset (the frames before are not drawn). The sound's device
// is made at the first tap or click: the browser lets a page make sound only after a gesture, and making it takes a
// while on some (75 ms in headless Chromium), which would hold up the start.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Content.h"
#include "platform/engine/Engine.h"
#include "render/Renderer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace kg {

class WebHost {
 public:
  // Nothing happens until the first Frame. `config` is the app's, used when it boots.
  explicit WebHost(Engine::Config config);
  ~WebHost();

  // Sets the page's main loop going, with the start's first steps at once (the loop goes on with the rest).
  void Run();
  // The stored saves are in the data folder: the app may boot (it reads them as it does).
  void StorageLoaded();

  // One turn of the main loop: steps of the start, or a frame of the game.
  void Frame();
  // What the page's tests and tools ask for: "state" (the live record), "stored" (the record in the
  // save store), "game" (the game dump), "ui" (every widget, as the runner's `dump ui`), "buttons"
  // (clickable buttons with their CSS rectangles on the canvas), "frames" (frames ticked and drawn,
  // whether the game stands still, contexts made), "resave TEXT" (the save text this build writes for
  // a record read from TEXT).
  std::string Inspect(const std::string& what);

 private:
  enum class Stage { content, context, renderer, storage, boot, scene, programs, running, failed };
  void StartStep();
  void RunAtOnce();
  // One step, or with `ahead` a share of the work ahead; a renderer that cannot start is dropped.
  void PrepareRenderer(bool ahead = false);
  void InstallCallbacks();
  bool CreateContext();
  bool Resize();  // true when the drawing buffer's size changed
  void MakeRenderer();
  // A point in CSS pixels on the canvas, as screen pixels of the game's area (origin top left).
  Vector2 ToScreen(double cssX, double cssY) const;
  void OnTouch(int eventType, const EmscriptenTouchEvent& event);
  void OnMouse(int eventType, const EmscriptenMouseEvent& event);
  void OnVisibility(bool hidden);
  void OpenSound();  // once, at the first tap or click
  void UpdateAway();

  Engine::Config config_;
  Stage stage_ = Stage::content;
  bool storageLoaded_ = false;
  bool startAtOnce_ = false;  // the main loop runs as fast as the page allows, not per animation frame
  bool aheadDone_ = false;    // the renderer has no more work to get ahead with while the saves load
  std::optional<Content> content_;
  std::unique_ptr<Engine> engine_;  // from the boot on
  std::unique_ptr<render::Renderer> renderer_;
  render::Viewport viewport_;
  double cssScale_ = 1;  // framebuffer pixels per CSS pixel
  int context_ = 0;
  bool contextLost_ = false, hidden_ = false;
  bool sideways_ = false;  // a phone held sideways: the page asks to turn it upright
  bool away_ = false;      // hidden or sideways: the app is paused and nothing is drawn
  bool still_ = false, wake_ = true;
  uint64_t lastPicture_ = 0;
  long touchId_ = -1;  // the finger that is the pointer, -1 when none is down
  bool mouseDown_ = false;
  bool soundOpened_ = false;
  double lastFrameMs_ = -1;
  long long framesDrawn_ = 0, framesTicked_ = 0;
  int contextsMade_ = 0;
};

}  // namespace kg
