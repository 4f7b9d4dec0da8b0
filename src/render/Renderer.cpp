// The frame: letterbox, sky and scene, health bars, then the interface on the canvas.
#include "render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "platform/widgets/Widgets.h"
#include "render/Gl.h"
#include "render/Palette.h"
#include "render/Portraits.h"
#include "render/SceneRenderer.h"
#include "render/UiRenderer.h"
#include "render/WidgetPainter.h"

namespace kg::render {

Viewport FitScreen(int framebufferWidth, int framebufferHeight) {
  Viewport v;
  v.framebufferWidth = framebufferWidth;
  v.framebufferHeight = framebufferHeight;
  v.width = framebufferWidth;
  v.height = framebufferHeight;
  // Wider than the widest tablet (16:10): that shape, centred, rounded down.
  if (framebufferWidth * 10 > framebufferHeight * 16) v.width = framebufferHeight * 16 / 10;
  v.width = std::max(v.width, 1);
  v.height = std::max(v.height, 1);
  v.x = (framebufferWidth - v.width) / 2;
  v.y = (framebufferHeight - v.height) / 2;
  return v;
}

Renderer::Renderer(RendererConfig config) : Renderer(std::move(config), InSteps{}) {
  while (!Prepare()) {
  }
}

Renderer::Renderer(RendererConfig config, InSteps) : config_(std::move(config)) {}

Renderer::~Renderer() = default;

bool Renderer::Prepare() {
  switch (step_) {
    case 0:  // the programs first: they build while the steps below run
      scene_ = std::make_unique<SceneRenderer>();
      ui_ = std::make_unique<UiRenderer>();
      break;
    case 1:
      // A build that ships a baked atlas (KG_FONT_ATLAS, the browser's) loads it and has no baker.
      if constexpr (sizeof(KG_FONT_ATLAS) > 1) {
        font_.LoadBaked(KG_FONT_ATLAS);
      } else {
        font_.Load(config_.textFont.empty() ? KG_FONT_TEXT : config_.textFont,
                   config_.iconFont.empty() ? KG_FONT_ICONS : config_.iconFont);
      }
      ui_->SetAtlas(font_);
      break;
    case kProgramsStep:
      // Where the driver tells, the programs are waited for only once built; else now.
      if (!scene_->ProgramsDone() || !ui_->ProgramDone()) return false;
      scene_->Finish();
      ui_->Finish();
      break;
    default: return true;
  }
  ++step_;
  return Ready();
}

bool Renderer::PrepareAhead() {
  if (!Uploaded()) return !Prepare();
  // The programs once the driver has built them: taking them then waits for nothing.
  if (!Ready() && scene_->ProgramsDone() && ui_->ProgramDone()) Prepare();
  return scene_->BuildModelAhead() || !Ready();
}

void Renderer::Render(Engine& engine, const Viewport& viewport) {
  if (!Ready()) return;
  stats_ = {};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, viewport.framebufferWidth, viewport.framebufferHeight);
  glClearColor(palette::kLetterbox.r, palette::kLetterbox.g, palette::kLetterbox.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);

  float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
  CameraView camera = SceneCamera();
  camera.fieldOfView = ScreenFieldOfView(camera.fieldOfView, aspect);
  scene_->Draw(engine, camera, aspect, stats_);

  // The canvas fills the viewport; the widget layer lays itself out on the same size.
  Vector2 canvas = Canvas::Size();
  batch_.Clear();
  DrawHealthBars(camera, aspect, canvas);
  if (interfaceVisible_) PaintWidgets(batch_);
  if (painter_) painter_(batch_, engine);
  if (batch_.UsesPictures() && !portraits_) {
    portraits_ = std::make_unique<Portraits>();
    portraits_->Ensure(*scene_);
    ui_->SetPictures(portraits_->Texture());
  }
  stats_.Mix(batch_.Vertices());
  stats_.Mix(&viewport, sizeof viewport);
  ui_->Draw(batch_, canvas.x, canvas.y, stats_);
  glDisable(GL_SCISSOR_TEST);
  // The first frame builds only the models it draws; the others follow one a frame.
  scene_->BuildSpareModel();
}

void Renderer::DrawHealthBars(const CameraView& camera, float aspect, Vector2 canvas) {
  if (scene_->Bars().empty()) return;
  Mat4 view = Mat4::View(camera.position, camera.rotation);
  float f = 1.f / std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  for (const WorldBar& bar : scene_->Bars()) {
    Vector3 local = view.TransformPoint(bar.position);
    if (local.z <= camera.nearClip) continue;
    // The same projection as Camera::WorldToScreenPoint, in canvas units.
    float x = (local.x * f / aspect / local.z * 0.5f + 0.5f) * canvas.x;
    float y = (0.5f - local.y * f / local.z * 0.5f) * canvas.y;
    float width = std::clamp(bar.width * f / local.z * 0.5f * canvas.y, 24.f, 200.f);
    float height = std::max(width * 0.16f, 8.f);
    batch_.Bar({x - width / 2, y - height / 2, width, height}, bar.fill, bar.backColor, bar.fillColor);
  }
}

}  // namespace kg::render
