// The browser front end (see WebHost.h). Sections: page glue, set-up, the frame, input, inspection.
#include "main/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/GameDump.h"
#include "app/Scenes.h"
#include "core/DataBase.h"
#include "platform/data/Json.h"
#include "platform/engine/Time.h"
#include "platform/services/AnalyticsForwarder.h"
#include "platform/stores/Files.h"
#include "platform/widgets/Widgets.h"

namespace kg {

// ---- Page glue -------------------------------------------------------------------------------------

namespace {

constexpr const char* kCanvas = "#canvas";
// The drawing buffer's pixels per CSS pixel at most: a phone at ratio 3 draws 2.25 times the pixels of
// ratio 2 for a picture that looks the same at arm's length, and loses its 60 frames a second for it.
// The page's loading script caps its early canvas size the same way.
constexpr double kMaxPixelRatio = 2;

// clang-format off
EM_JS(void, kg_console, (int isError, const char* line), {
  var text = UTF8ToString(line);
  if (isError) console.error(text);
  else console.log(text);
});
// clang-format on

// The page's address asks for the ordinary log lines: ?log.
// clang-format off
EM_JS(int, kg_log_asked, (), { return new URLSearchParams(location.search).has('log') ? 1 : 0; });
// clang-format on

// Error lines always reach the console; ordinary lines (the balance, the waves, the host's own news)
// in a debug build or when the address asks for them, since a player's console is no place for them.
bool OrdinaryLinesWanted() {
#ifdef NDEBUG
  static const bool asked = kg_log_asked() != 0;
  return asked;
#else
  return true;
#endif
}

void ConsoleLine(bool isError, std::string_view line) {
  if (isError || OrdinaryLinesWanted()) kg_console(isError, std::string(line).c_str());
}

// A content file was refused: the page shows the error instead of the game.
// clang-format off
EM_JS(void, kg_fatal, (const char* message), {
  var text = UTF8ToString(message);
  console.error(text);
  if (Module['onFatal']) Module['onFatal'](text);
});
// clang-format on

// The page asks a phone held sideways to be turned upright (its media query decides what a phone is).
// clang-format off
EM_JS(int, kg_page_sideways, (), { return Module['kgSideways'] ? 1 : 0; });
// clang-format on

// The page hides its loading bar and starts its timers on the first frame.
// clang-format off
EM_JS(void, kg_page_event, (const char* name), {
  var handler = Module[UTF8ToString(name)];
  if (handler) handler();
});
// clang-format on

}  // namespace

// ---- Set-up ----------------------------------------------------------------------------------------

namespace {

// The page's loading bar: the share of the start done, after the downloads.
// clang-format off
EM_JS(void, kg_start_progress, (double done), {
  if (Module['onStartProgress']) Module['onStartProgress'](done);
});
// clang-format on

constexpr float kStep = 1.f / 60.f;
// The start's time in one animation frame: a slow phone (four times slower) still keeps each task
// well under the 50 ms that make a page feel stuck, while a fast one does several steps per frame.
constexpr double kStartBudgetMs = 8;

}  // namespace

WebHost::WebHost(Engine::Config config) : config_(std::move(config)) {}

void WebHost::Run() {
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebHost*>(self)->Frame(); }, this, 0, false);
  RunAtOnce();
  Frame();  // the start's first steps at once, in the task that started the program
}

void WebHost::StorageLoaded() {
  storageLoaded_ = true;
  // The start was waiting for the saves, one animation frame at a time: it goes on at once.
  if (stage_ == Stage::storage && !startAtOnce_) RunAtOnce();
}

// The loop's turns follow each other at once. A turn already asked of the next animation frame would
// come up to a frame late: pausing and resuming the loop drops it and asks for one at once instead.
void WebHost::RunAtOnce() {
  startAtOnce_ = true;
  emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
  emscripten_pause_main_loop();
  emscripten_resume_main_loop();
}

WebHost::~WebHost() {
  renderer_.reset();  // GL objects go while the context is still current
  if (context_) emscripten_webgl_destroy_context(context_);
}

void WebHost::StartStep() {
  switch (stage_) {
    case Stage::content: {
      try {
        // Baked at build time from the checked JSON files (cmake/WebPage.cmake).
        const auto packed = files::ReadText(Content::DefaultFolder() / "content.kgc");
        if (!packed) throw ContentError("content/content.kgc: missing from the page's data file");
        content_ = Content::Unpack(*packed);
      } catch (const std::exception& e) {
        kg_fatal((std::string("error: ") + e.what()).c_str());
        stage_ = Stage::failed;
        return;
      }
      stage_ = Stage::context;
      break;
    }
    case Stage::context:
      if (CreateContext())
        renderer_ = std::make_unique<render::Renderer>(render::RendererConfig{}, render::Renderer::InSteps{});
      else
        kg_console(true, "this browser gives no WebGL2 context; the game runs without a picture");
      stage_ = Stage::renderer;
      break;
    case Stage::renderer:
      // Its programs are taken last, once the scene is built: the driver builds them meanwhile.
      if (renderer_ && !renderer_->Uploaded()) {
        PrepareRenderer();
        break;
      }
      stage_ = Stage::storage;
      break;
    case Stage::storage:
      if (storageLoaded_)
        stage_ = Stage::boot;
      else if (renderer_ && !aheadDone_)  // the saves are still loading: the renderer gets ahead meanwhile
        PrepareRenderer(true);
      break;
    case Stage::boot:
      if (!engine_) {
        engine_ = std::make_unique<Engine>(std::move(config_));
        engine_->log().SetSink(ConsoleLine);
        // The page's script keeps and sends the events (web/analytics.js); it knows the collector.
        engine_->analytics().Forward({.version = engine_->app().version, .content = content_->Hash()}, engine_->clock(),
                                     engine_->log());
        InstallCallbacks();
        Resize();
        RegisterScenes(*engine_, *content_);
        engine_->audio().SetBank(content_->Sounds());
        break;
      }
      engine_->Boot(kLoadingScene);
      engine_->Tick(kStep);
      ++framesTicked_;
      stage_ = Stage::scene;
      break;
    case Stage::scene:
      Resize();
      engine_->Tick(kStep);
      ++framesTicked_;
      if (ShowsCompleteScene(*engine_)) stage_ = Stage::programs;
      break;
    case Stage::programs:
      if (renderer_ && !renderer_->Ready()) PrepareRenderer();
      if (!renderer_ || renderer_->Ready()) stage_ = Stage::running;
      break;
    default: break;
  }
  // How much of the start is done once each stage begins, by the time each took in a browser.
  static constexpr double kShare[] = {0, 0.3, 0.4, 0.5, 0.55, 0.8, 0.92, 1};
  kg_start_progress(kShare[static_cast<int>(stage_)]);
}

void WebHost::PrepareRenderer(bool ahead) {
  try {
    if (ahead)
      aheadDone_ = !renderer_->PrepareAhead();
    else
      renderer_->Prepare();
  } catch (const std::exception& e) {
    kg_console(true, (std::string("the renderer cannot start: ") + e.what()).c_str());
    renderer_.reset();
  }
}

void WebHost::MakeRenderer() {
  try {
    renderer_ = std::make_unique<render::Renderer>();
  } catch (const std::exception& e) {
    kg_console(true, (std::string("the renderer cannot start: ") + e.what()).c_str());
  }
}

bool WebHost::CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.antialias = false;  // as the desktop window: no multisampling; the device pixel ratio keeps edges fine
  attributes.depth = true;
  attributes.stencil = false;
  attributes.enableExtensionsByDefault = false;  // the renderer uses core WebGL2 only; enabling costs start-up time
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  // The renderer asks whether its programs are built instead of waiting for them.
  emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
  ++contextsMade_;
  emscripten_set_webglcontextlost_callback(kCanvas, this, true, [](int, const void*, void* self) -> EM_BOOL {
    auto* host = static_cast<WebHost*>(self);
    host->contextLost_ = true;
    // Its GL objects are gone with the context; deleting them now is a harmless no-op.
    host->renderer_.reset();
    return true;  // asks the browser to restore it
  });
  emscripten_set_webglcontextrestored_callback(kCanvas, this, true, [](int, const void*, void* self) -> EM_BOOL {
    auto* host = static_cast<WebHost*>(self);
    host->contextLost_ = false;
    host->wake_ = true;
    ++host->contextsMade_;
    host->MakeRenderer();
    ConsoleLine(false, "the WebGL context is back; drawing goes on");
    return true;
  });
  return true;
}

void WebHost::InstallCallbacks() {
  auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    static_cast<WebHost*>(self)->OnTouch(type, *e);
    return true;  // no scrolling, zooming or mouse events made up from the touch
  };
  emscripten_set_touchstart_callback(kCanvas, this, true, touch);
  emscripten_set_touchmove_callback(kCanvas, this, true, touch);
  emscripten_set_touchend_callback(kCanvas, this, true, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, touch);
  auto mouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
    static_cast<WebHost*>(self)->OnMouse(type, *e);
    return true;
  };
  emscripten_set_mousedown_callback(kCanvas, this, true, mouse);
  emscripten_set_mousemove_callback(kCanvas, this, true, mouse);
  emscripten_set_mouseup_callback(kCanvas, this, true, mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                  [](int, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
                                    auto* host = static_cast<WebHost*>(self);
                                    if (e->repeat || e->ctrlKey || e->altKey || e->metaKey) return false;
                                    char c = e->key[1] == 0 ? static_cast<char>(std::toupper(e->key[0])) : 0;
                                    if (c >= 'A' && c <= 'Z')
                                      host->engine_->input().QueueKey(static_cast<Key>(c - 'A'));
                                    host->wake_ = true;
                                    return false;
                                  });
  emscripten_set_visibilitychange_callback(this, true,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
                                             static_cast<WebHost*>(self)->OnVisibility(e->hidden);
                                             return false;
                                           });
}

// ---- The frame -------------------------------------------------------------------------------------

void WebHost::Frame() {
  if (stage_ != Stage::running) {
    // Steps of the start while this frame's share of time lasts; the next frame goes on.
    double start = emscripten_get_now();
    do {
      Stage before = stage_;
      StartStep();
      // The saves are still loading, or the driver still building the programs: the page has its turn.
      if (stage_ == before && (stage_ == Stage::storage || stage_ == Stage::programs)) break;
    } while (stage_ != Stage::running && stage_ != Stage::failed && emscripten_get_now() - start < kStartBudgetMs);
    // The start's steps follow each other at once, as tasks the page may paint between, rather than one
    // share per animation frame (most of a frame's time would go waiting); only the wait for the saves,
    // once the renderer has nothing left to get ahead with, and the game itself keep to the animation frames.
    bool atOnce = stage_ != Stage::running && stage_ != Stage::failed &&
                  (stage_ != Stage::storage || storageLoaded_ || (renderer_ && !aheadDone_));
    if (atOnce != startAtOnce_) {
      startAtOnce_ = atOnce;
      emscripten_set_main_loop_timing(atOnce ? EM_TIMING_SETIMMEDIATE : EM_TIMING_RAF, 1);
    }
    if (stage_ != Stage::running) return;
    // The level scene is complete: its first frame is drawn now, and the page shows it.
    if (renderer_ && !contextLost_) {
      renderer_->Render(*engine_, viewport_);
      ++framesDrawn_;
    }
    lastFrameMs_ = emscripten_get_now();
    kg_page_event("onFirstFrame");
    return;
  }
  double now = emscripten_get_now();
  // The real frame time, capped so that a stall (a busy phone, a tab switch) is not one giant step.
  float step = lastFrameMs_ < 0 ? kStep : static_cast<float>(std::clamp((now - lastFrameMs_) / 1000.0, 0.0, 0.1));
  lastFrameMs_ = now;
  if (engine_->HasQuit()) return;
  if (bool sideways = kg_page_sideways() != 0; sideways != sideways_) {
    sideways_ = sideways;
    UpdateAway();
  }
  if (away_) return;
  bool resized = Resize();
  if (still_ && !wake_ && !resized) return;
  wake_ = false;
  engine_->Tick(step);
  ++framesTicked_;
  if (engine_->HasQuit()) {
    emscripten_cancel_main_loop();
    kg_page_event("onQuit");
    return;
  }
  uint64_t picture = lastPicture_;
  // A scene just loaded (a replay, a reset) shows once complete; until then the last frame stays, and
  // the frames go on (a reset loads its scenes under the settings' pause).
  const bool complete = ShowsCompleteScene(*engine_);
  if (renderer_ && !contextLost_ && complete) {
    renderer_->Render(*engine_, viewport_);
    ++framesDrawn_;
    picture = renderer_->Stats().picture;
  }
  // Still: the next frame would run no logic that changes anything and draw the same picture again.
  still_ = complete && Time::TimeScale() == 0 && !engine_->tweens().AnyUnscaled() &&
           !engine_->scheduler().AnyUnscaled() && picture == lastPicture_;
  lastPicture_ = picture;
}

bool WebHost::Resize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int canvasWidth = 0, canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  bool changed = width != canvasWidth || height != canvasHeight;
  if (changed) emscripten_set_canvas_element_size(kCanvas, width, height);
  cssScale_ = cssWidth > 0 ? width / cssWidth : ratio;
  viewport_ = render::FitScreen(width, height);
  engine_->screen() = {viewport_.width, viewport_.height};
  return changed;
}

// ---- Input -----------------------------------------------------------------------------------------

Vector2 WebHost::ToScreen(double cssX, double cssY) const {
  int top = viewport_.framebufferHeight - viewport_.y - viewport_.height;
  return {static_cast<float>(cssX * cssScale_ - viewport_.x), static_cast<float>(cssY * cssScale_ - top)};
}

void WebHost::OpenSound() {
  if (soundOpened_) return;
  soundOpened_ = true;
  engine_->audio().OpenDevice();
}

void WebHost::OnTouch(int eventType, const EmscriptenTouchEvent& event) {
  wake_ = true;
  if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) OpenSound();  // a finger lifted is a gesture; one put down is not yet
  InputState& input = engine_->input();
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& t = event.touches[i];
    if (!t.isChanged) continue;
    Vector2 at = ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && touchId_ < 0) {
      touchId_ = t.identifier;
      input.QueuePointerMove(at);
      input.QueuePointerDown(at);
    } else if (t.identifier != touchId_) {
      continue;
    } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      input.QueuePointerMove(at);
    } else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) {
      input.QueuePointerUp(at);
      touchId_ = -1;
    } else if (eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      // The browser took the touch over (a system gesture): lift it where nothing can be hit.
      input.QueuePointerUp({-1e6f, -1e6f});
      touchId_ = -1;
    }
  }
}

void WebHost::OnMouse(int eventType, const EmscriptenMouseEvent& event) {
  if (event.button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return;
  wake_ = true;
  if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) OpenSound();
  Vector2 at = ToScreen(static_cast<double>(event.targetX), static_cast<double>(event.targetY));
  InputState& input = engine_->input();
  input.QueuePointerMove(at);
  if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouseDown_) {
    mouseDown_ = true;
    input.QueuePointerDown(at);
  } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown_) {
    mouseDown_ = false;
    input.QueuePointerUp(at);
  }
}

void WebHost::OnVisibility(bool hidden) {
  if (hidden == hidden_ || !engine_) return;
  hidden_ = hidden;
  UpdateAway();
}

void WebHost::UpdateAway() {
  bool away = hidden_ || sideways_;
  if (away == away_) return;
  away_ = away;
  wake_ = true;
  // The phone's pause: the game pauses and saves at once (each save is synced to the browser storage).
  engine_->SetPaused(away);
  lastFrameMs_ = -1;
}

// ---- Inspection ------------------------------------------------------------------------------------

std::string WebHost::Inspect(const std::string& what) {
  if (!engine_) return "null";  // the saves are still loading
  try {
    if (what == "state") return ToSaveText(DataBase::PlayerState());
    if (what == "stored")
      return engine_->saveStore().KeyExists("player_state") ? engine_->saveStore().Load("player_state") : "null";
    if (what == "game") return DescribeGame();
    if (what == "ui") return DescribeUi();
    if (what.starts_with("resave ")) {
      PlayerState record;
      json::Problems problems;
      if (!FromSaveText(what.substr(7), record, problems) || !problems.Empty())
        return json::Json{{"error", "not a record: " + problems.Joined()}}.dump();
      return ToSaveText(record);
    }
    if (what == "frames")
      return json::Json{{"drawn", framesDrawn_},
                        {"ticked", framesTicked_},
                        {"still", still_},
                        {"contexts", contextsMade_},
                        {"lost", contextLost_}}
          .dump();
    if (what == "buttons") {
      json::Json list = json::Json::array();
      double k = 1.0 / cssScale_;
      int top = viewport_.framebufferHeight - viewport_.y - viewport_.height;
      for (Button* b : Widgets::ClickableButtons()) {
        auto* rect = b->gameObject()->GetComponent<RectTransform>();
        if (!rect) continue;
        Rect r = rect->CanvasRect();
        Vector2 a = Canvas::CanvasToScreen({r.x, r.y}), size = Canvas::CanvasToScreen({r.width, r.height});
        list.push_back({{"path", b->gameObject()->Path()},
                        {"x", (a.x + viewport_.x) * k},
                        {"y", (a.y + top) * k},
                        {"width", size.x * k},
                        {"height", size.y * k}});
      }
      return list.dump();
    }
    return json::Json{{"error", "unknown: " + what}}.dump();
  } catch (const std::exception& e) {
    return json::Json{{"error", e.what()}}.dump();
  }
}

}  // namespace kg
