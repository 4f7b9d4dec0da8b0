// The renderer under a virtual display: frames of the showroom are drawn, move, keep within the draw
// budget, put the interface where it belongs and agree with the camera's world-to-screen projection.
// Set KG_SHOT_DIR to a folder to keep the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "GameHost.h"
#include "GlContext.h"
#include "Showroom.h"
#include "platform/engine/Presentation.h"
#include "platform/widgets/Widgets.h"
#include "render/Renderer.h"

namespace kg::test {

namespace {

struct Frame {
  int width, height;
  std::vector<uint8_t> rgba;               // bottom row first, as GL reads
  const uint8_t* At(int x, int y) const {  // origin top left
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  int DistinctColors(int x0, int y0, int x1, int y1) const {
    std::set<uint32_t> colors;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) {
        const uint8_t* p = At(x, y);
        colors.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2));
      }
    return static_cast<int>(colors.size());
  }
  // Share of pixels in the region that differ from `other` by more than a little.
  double Changed(const Frame& other, int x0, int y0, int x1, int y1) const {
    long changed = 0, total = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++total) {
        const uint8_t *a = At(x, y), *b = other.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++changed;
      }
    return total ? static_cast<double>(changed) / static_cast<double>(total) : 0;
  }
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = std::make_unique<GlContext>(540, 960);
    if (!context_->Ok()) GTEST_SKIP() << "no display with OpenGL ES 3 (run under xvfb-run)";
    renderer_ = std::make_unique<render::Renderer>();
    host_.engine().screen() = {context_->Viewport().width, context_->Viewport().height};
  }
  void TearDown() override { renderer_.reset(); }

  Frame Draw(const char* name = nullptr) {
    renderer_->Render(host_.engine(), context_->Viewport());
    Frame f{context_->Viewport().width, context_->Viewport().height, context_->ReadPixels()};
    if (const char* dir = std::getenv("KG_SHOT_DIR"); dir && name)
      render::SaveScreenshot(std::string(dir) + "/" + name + ".png", context_->Viewport());
    return f;
  }

  GameHost host_;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<render::Renderer> renderer_;
};

TEST_F(RendererTest, ShowroomFramesAreDrawnAndMove) {
  BuildShowroom(host_.content());
  renderer_->SetInterfacePainter([](render::UiBatch& batch, Engine&) { PaintShowroomInterface(batch); });
  std::vector<Frame> frames;
  for (int i = 0; i < 3; ++i) {
    host_.Tick(6);
    frames.push_back(Draw(("showroom" + std::to_string(i)).c_str()));
  }
  for (const Frame& f : frames) EXPECT_GT(f.DistinctColors(0, 0, f.width, f.height), 200) << "a nearly blank frame";
  // Bursts animate from their start, so consecutive frames differ in the world, not only in the interface.
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_GT(frames[i].Changed(frames[i - 1], 0, frames[i].height / 5, frames[i].width, frames[i].height * 4 / 5),
              0.0005);
  EXPECT_TRUE(host_.Errors().empty());
}

TEST_F(RendererTest, InterfaceIsDrawnInItsRegionsOnly) {
  BuildShowroom(host_.content());
  host_.Tick(200);  // bursts are over: only the interface differs between the two frames
  Frame bare = Draw();
  renderer_->SetInterfacePainter([](render::UiBatch& batch, Engine&) { PaintShowroomInterface(batch); });
  Frame withInterface = Draw("interface");
  int w = bare.width, h = bare.height;
  auto rows = [h](float canvasY) { return static_cast<int>(canvasY / 1920.f * static_cast<float>(h)); };
  EXPECT_GT(withInterface.Changed(bare, 0, rows(40), w, rows(140)), 0.3) << "heads-up bar";
  EXPECT_GT(withInterface.Changed(bare, 0, rows(1640), w, rows(1860)), 0.6) << "build buttons";
  EXPECT_LT(withInterface.Changed(bare, 0, rows(600), w, rows(1200)), 0.01) << "the battle field stays clear";
  // Outlined text: the wave label has both light letters and their dark outline.
  bool light = false, dark = false;
  for (int y = rows(200); y < rows(260); ++y)
    for (int x = w / 3; x < w * 2 / 3; ++x) {
      const uint8_t* p = withInterface.At(x, y);
      light |= p[0] > 235 && p[1] > 235 && p[2] > 235;
      dark |= p[0] < 60 && p[1] < 70 && p[2] < 80;
    }
  EXPECT_TRUE(light && dark);
}

TEST_F(RendererTest, BusyWaveStaysWithinTheDrawBudget) {
  BuildShowroom(host_.content(), 300);
  renderer_->SetInterfacePainter([](render::UiBatch& batch, Engine&) { PaintShowroomInterface(batch); });
  host_.Tick(3);
  Draw("busy");
  const render::FrameStats& stats = renderer_->Stats();
  EXPECT_LE(stats.drawCalls, 40);
  EXPECT_GT(stats.instances, 600);  // units and their shadows
  EXPECT_GT(stats.triangles, 10000);
}

TEST_F(RendererTest, ObjectsLandWhereWorldToScreenPointSaysTheyAre) {
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetPosition({0, 10.5f, -13.f});
  cameraObject->SetRotation(Quaternion::Euler({30, 5, 0}));
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50;
  const Vector3 spots[] = {{0, 0, 5}, {-3, 0, 12}, {6, 2, 24}, {2, 0, -2}};
  for (Vector3 at : spots) {
    GameObject* box = GameObject::Create("marker");
    box->SetPosition(at);
    box->SetLocalScale({0.6f, 0.6f, 0.6f});
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->mesh = "box";  // an unknown kind: the neutral grey box
    mesh->color = {0.1f, 0.1f, 0.1f, 1};
  }
  host_.Tick();
  Frame f = Draw("projection");
  for (Vector3 at : spots) {
    Vector3 screen = camera->WorldToScreenPoint(at + Vector3{0, 0.3f, 0});  // the box's centre
    const uint8_t* p = f.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_LT(p[0] + p[1] + p[2], 150) << "no dark box at " << screen.x << ", " << screen.y;
    const uint8_t* beside = f.At(static_cast<int>(screen.x), std::max(0, static_cast<int>(screen.y) - 40));
    EXPECT_GT(beside[0] + beside[1] + beside[2], 300) << "sky above the box";
  }
}

// The level scene as the game builds it: its interface lands in the regions its layout gives.
TEST_F(RendererTest, TheGamesInterfaceIsDrawnWhereItsWidgetsAre) {
  host_.Boot();
  host_.Tick(90);
  renderer_->SetInterfaceVisible(false);
  Frame scene = Draw();
  renderer_->SetInterfaceVisible(true);
  Frame game = Draw("game");
  auto rectOf = [](const char* path) {
    Button* button = Widgets::FindClickable(path);
    return button ? button->gameObject()->GetComponent<RectTransform>()->CanvasRect() : kg::Rect{};
  };
  float toPixels = static_cast<float>(game.width) / Canvas::Size().x;
  for (const char* name : {"PauseButton", "SpeedButton", "AddHeroButton", "MergeButton", "AddSlotButton"}) {
    kg::Rect r = rectOf(name);
    ASSERT_GT(r.width, 0) << name << " is not on screen";
    auto x0 = static_cast<int>(r.x * toPixels), y0 = static_cast<int>(r.y * toPixels);
    auto x1 = static_cast<int>((r.x + r.width) * toPixels), y1 = static_cast<int>((r.y + r.height) * toPixels);
    EXPECT_GT(game.Changed(scene, x0, y0, x1, y1), 0.15) << name;
    EXPECT_GT(game.DistinctColors(x0, y0, x1, y1), 8) << name << " is a flat block";
  }
  EXPECT_LT(game.Changed(scene, 0, game.height * 2 / 5, game.width, game.height * 3 / 5), 0.05)
      << "the middle of the battle field stays clear";
  EXPECT_TRUE(host_.Errors().empty());
}

// The shop's skin pictures: each skin worn by the hero, drawn alike on the same plate. A picture is a
// lit model (many colours), none is another's, and each carries its skin's colours in its middle.
TEST_F(RendererTest, EachSkinsPictureIsTheHeroWearingItOnTheSamePlate) {
  GameObject* root = GameObject::Create("UI");
  root->AddComponent<Canvas>();
  constexpr int kSkins = 11;
  for (int i = 0; i < kSkins; ++i) {
    GameObject* o = GameObject::Create("skin", root);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {240, 240};
    rect->anchoredPosition = {20.f + static_cast<float>(i % 4) * 260.f, 20.f + static_cast<float>(i / 4) * 260.f};
    o->AddComponent<Image>()->sprite = "skin_" + std::to_string(i);
  }
  host_.Tick();
  Frame f = Draw("skins");
  float toPixels = static_cast<float>(f.width) / Canvas::Size().x;
  std::vector<std::vector<uint8_t>> middles;
  std::set<uint32_t> plates;
  for (int i = 0; i < kSkins; ++i) {
    SCOPED_TRACE(i);
    auto at = [&](float canvas) { return static_cast<int>(canvas * toPixels); };
    int x0 = at(20.f + static_cast<float>(i % 4) * 260.f), y0 = at(20.f + static_cast<float>(i / 4) * 260.f);
    int size = at(240);
    EXPECT_GT(f.DistinctColors(x0, y0, x0 + size, y0 + size), 40) << "a lit model, not a flat figure";
    // The plate, left of the hero's feet, inside its rim.
    const uint8_t* plate = f.At(x0 + size * 3 / 10, y0 + size * 4 / 5);
    plates.insert(plate[0] << 16 | plate[1] << 8 | plate[2]);
    std::vector<uint8_t> middle;
    for (int y = y0 + size / 3; y < y0 + size * 2 / 3; ++y)
      for (int x = x0 + size / 3; x < x0 + size * 2 / 3; ++x) middle.insert(middle.end(), f.At(x, y), f.At(x, y) + 3);
    for (const auto& other : middles) EXPECT_NE(middle, other) << "looks like an earlier skin";
    middles.push_back(middle);
  }
  EXPECT_EQ(plates.size(), 1u) << "every skin on the same plate";
  EXPECT_TRUE(host_.Errors().empty());
}

TEST_F(RendererTest, AnEmptySceneShowsTheBackdropFromTheDefaultView) {
  Frame f = Draw("empty");
  for (int y : {5, f.height / 2, f.height - 5}) {
    const uint8_t* p = f.At(f.width / 2, y);
    EXPECT_GT(p[2], p[0]) << "sky or sea blue at row " << y;
  }
  EXPECT_EQ(renderer_->Stats().drawCalls, 1);
}

}  // namespace

}  // namespace kg::test
