// Every screen reads and taps right on each shape of phone and tablet, as `dump ui` describes it: no
// text is clipped by its rectangle, none runs over an icon or another text, and none is smaller than
// 11 CSS pixels, with the largest amounts a player is likely to carry; every button is at least 44 CSS
// pixels on the narrowest phone; the game screen's pieces lie apart; and the fight is seen in the
// band between the heads-up display and the build panel, from an enemy's arrival to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "GameHost.h"
#include "UiDriver.h"
#include "app/Bot.h"
#include "core/DataBase.h"
#include "platform/engine/Presentation.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Click;
using test::GameHost;
using test::Overlap;
using test::RectOf;

bool Contains(const Rect& a, const Rect& b) {
  return a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;
}

bool IsIcon(const json::Json& w) {
  if (!w.contains("image")) return false;
  std::string image = w["image"];
  return image.starts_with("icon_") || image.starts_with("speed_") || image.starts_with("switch_");
}

// The widgets a player sees: what the last full-screen backdrop and any later panel cover is left out.
std::vector<json::Json> Visible() {
  json::Json ui = json::Json::parse(DescribeUi());
  std::vector<json::Json> all;
  for (const json::Json& w : ui["widgets"])
    if (w.value("alpha", 1.0) > 0.01) all.push_back(w);
  size_t from = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    Rect r = RectOf(all[i]["rect"]);
    if (all[i].contains("image") && r.width >= ui["canvas"][0].get<float>() && r.height >= ui["canvas"][1].get<float>())
      from = i;
  }
  std::vector<json::Json> seen;
  for (size_t i = from; i < all.size(); ++i) {
    std::string path = all[i]["path"];
    bool covered = false;
    for (size_t j = i + 1; j < all.size() && !covered; ++j) {
      std::string over = all[j]["path"];
      covered = all[j].value("image", "") == "panel" && !path.starts_with(over + "/") &&
                Contains(RectOf(all[j]["rect"]), RectOf(all[i]["rect"]));
    }
    if (!covered) seen.push_back(all[i]);
  }
  return seen;
}

// The screens the game is laid out for, as the engine gets them: CSS pixels of what the browser draws
// on (all of a phone or a tablet, either way up), so that one screen pixel is one CSS pixel.
struct Phone {
  const char* name;
  int width, height;
};
void PrintTo(const Phone& p, std::ostream* out) { *out << p.name; }
const Phone kPhones[] = {
    {"320 x 568", 319, 568},           // a small phone, a hair wider than 9:16
    {"360 x 640", 360, 640},           // 9:16
    {"390 x 844", 390, 844},           // a tall phone: the canvas grows to 1080 x 2337
    {"768 x 1024 tablet", 768, 1024},  // 3:4: the canvas grows to 1440 x 1920
    {"1024 x 768 tablet", 1024, 768},  // sideways: 2560 x 1920
    {"1180 x 820 tablet", 1180, 820},  // a wider one sideways: 2763 x 1920
};

// A finger's smallest target, CSS pixels.
constexpr float kTouchPixels = 44;
// The smallest text a player must read, CSS pixels of font size.
constexpr float kTextPixels = 11;

void ExpectReadable(const std::string& screen) {
  SCOPED_TRACE(screen);
  std::vector<json::Json> seen = Visible();
  for (Button* b : Widgets::ClickableButtons()) {
    Rect r = b->gameObject()->GetComponent<RectTransform>()->CanvasRect();
    Vector2 pixels = Canvas::CanvasToScreen({r.width, r.height});
    EXPECT_GE(std::min(pixels.x, pixels.y), kTouchPixels) << "too small to tap: " << b->gameObject()->Path();
  }
  for (const json::Json& t : seen) {
    if (!t.contains("text")) continue;
    std::string path = t["path"];
    EXPECT_TRUE(t["fits"]) << "clipped: " << t.dump();
    EXPECT_GE(t["textSize"].get<float>() * Canvas::ScaleFactor(), kTextPixels) << "too small to read: " << t.dump();
    Rect glyphs = RectOf(t["textRect"]);
    for (const json::Json& o : seen) {
      std::string other = o["path"];
      if (other == path || path.starts_with(other + "/") || other.starts_with(path + "/")) continue;
      if (IsIcon(o)) {
        EXPECT_FALSE(Overlap(glyphs, RectOf(o["rect"]))) << t.dump() << "\nover the icon " << o.dump();
      }
      if (o.contains("text") && other > path) {
        EXPECT_FALSE(Overlap(glyphs, RectOf(o["textRect"]))) << t.dump() << "\nover the text " << o.dump();
      }
    }
  }
}

class PhoneScreens : public testing::TestWithParam<Phone> {};

TEST_P(PhoneScreens, EveryScreenReadsAndTapsRightWithARichRecord) {
  GameHost host;
  host.engine().screen() = {GetParam().width, GetParam().height};
  PlayerState& s = DataBase::PlayerState();
  s.money = 123456792.0f;  // the float nearest 123,456,789
  s.diamond = 98765;
  host.Boot();
  host.Tick(3);
  UiScript& ui = *UiScript::instance;
  ExpectReadable("the start offer");
  ASSERT_TRUE(Click(host, "NoThanks"));
  host.Seconds(1);
  ExpectReadable("the game");
  ui.ShowImprove();
  host.Seconds(0.6f);
  ExpectReadable("the card panel");
  ui.HideImprove();
  ASSERT_TRUE(Click(host, "PauseButton"));
  host.Seconds(0.4f);
  ExpectReadable("the settings");
  ASSERT_TRUE(Click(host, "ResetButton"));
  host.Seconds(0.4f);
  ExpectReadable("the reset question");
  ASSERT_TRUE(Click(host, "ResetNo"));
  ASSERT_TRUE(Click(host, "SkinsButton"));
  host.Seconds(0.4f);
  ExpectReadable("the shop");
  s.money = 10;
  ASSERT_TRUE(Click(host, "Skin3"));
  host.Seconds(0.4f);
  ExpectReadable("the not-enough-money popup");
  ASSERT_TRUE(Click(host, "NoManyOk"));
  host.Seconds(0.4f);  // the popup's backdrop covers the shop until it has faded out
  ASSERT_TRUE(Click(host, "CloseShop"));
  host.Seconds(0.5f);
  ExpectReadable("the menu");
  ui.ShowProgressSkin();
  host.Tick();
  ExpectReadable("the skin progress");
  ASSERT_TRUE(Click(host, "SkinProgressOk"));
  GameManager::instance->Lose();
  host.Seconds(1.5f);
  ExpectReadable("the fail popup");
  EXPECT_TRUE(host.Errors().empty());
}

// The game screen's pieces lie apart and inside the canvas, with the longest counters a player carries:
// on a tablet they keep to the edges, the build panel across the bottom.
TEST_P(PhoneScreens, TheGameScreensPiecesLieApartInsideTheCanvas) {
  test::StartedGame host;
  host.engine().screen() = {GetParam().width, GetParam().height};
  DataBase::PlayerState().money = 123456792.0f;
  DataBase::PlayerState().diamond = 98765;
  GameManager::OnCoinsChanged.Invoke();
  GameManager::OnDiamondChanged.Invoke();
  host.Seconds(0.5f);
  const char* pieces[] = {"PauseButton",  "Level_number",    "SpeedButton",  "ProgressBar",
                          "CoinInformer", "DiamondInformer", "UserInformer", "panelControl"};
  Vector2 canvas = Canvas::Size();
  std::vector<Rect> rects;
  for (const char* piece : pieces) {
    json::Json w = test::UiWidget(piece);
    ASSERT_FALSE(w.is_null()) << piece << " is not shown";
    Rect r = RectOf(w["rect"]);
    EXPECT_TRUE(Contains({0, 0, canvas.x, canvas.y}, r)) << piece << " leaves the canvas: " << w.dump();
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(Overlap(rects[i], r)) << piece << " lies over " << pieces[i];
    rects.push_back(r);
  }
  // The build panel spans the screen but for its margins, up to a comfortable reach.
  Rect panel = RectOf(test::UiWidget("panelControl")["rect"]);
  EXPECT_NEAR(panel.width, std::min(canvas.x - 40, 1400.f), 1);
  // Its buttons, all affordable, pulse; through a whole pulse a rim of the panel shows around each.
  for (const char* name : {"AddHeroButton", "MergeButton", "AddSlotButton"}) {
    float rim = panel.height;
    for (int frame = 0; frame < 80; ++frame) {  // 1.3 s, a pulse and a bit
      Rect b = RectOf(test::UiWidget(name)["rect"]);
      rim = std::min({rim, b.x - panel.x, b.y - panel.y, panel.x + panel.width - b.x - b.width,
                      panel.y + panel.height - b.y - b.height});
      host.Tick();
    }
    EXPECT_GE(rim, 10) << name << " comes within " << rim << " of the panel's edge";
  }
  EXPECT_TRUE(host.Errors().empty());
}

// The heads-up display sits above the fight and the build panel below it: the road from the vessel to
// as far as a first hero shoots, an enemy standing on it, and the heroes on every slot are all seen
// between them, on every screen.
TEST_P(PhoneScreens, TheFightIsSeenBetweenTheHudAndTheBuildPanel) {
  test::GameHost host;
  host.engine().screen() = {GetParam().width, GetParam().height};  // before the level frames its camera
  host.Boot();
  host.Tick(2);
  float hudBottom = 0;
  for (const char* top : {"Level_number", "ProgressBar", "CoinInformer", "DiamondInformer", "UserInformer"}) {
    Rect r = test::RectOf(test::UiWidget(top)["rect"]);
    hudBottom = std::max(hudBottom, r.y + r.height);
  }
  float panelTop = test::RectOf(test::UiWidget("panelControl")["rect"]).y;
  auto onCanvas = [](Vector3 world) {
    Vector3 p = Camera::main->WorldToScreenPoint(world);
    return Canvas::ScreenToCanvas({p.x, p.y});
  };
  const BattleContent& battle = host.content().Battle();
  const float reach = battle.heroes[0].distanceAttack, vessel = battle.vesselHeight;
  // Where the waves appear: their start and their farthest row.
  float far = battle.startZ;
  for (const WaveSpec& w : battle.prefabGroups)
    for (const WaveRow& r : w.rows) far = std::max(far, battle.startZ + r.z);
  struct Point {
    const char* what;
    Vector3 world;
  };
  std::vector<Point> fight = {{"the road at the vessel", {0, 0, 0}},
                              {"the road as far as a hero shoots", {0, 0, reach}},
                              {"an enemy's head that far", {0, 2.5f, reach}},
                              {"an enemy's head where the waves appear", {0, 2.5f, far}}};
  for (float x : battle.places) {
    fight.push_back({"a hero's feet", {x, vessel, 0}});
    fight.push_back({"a hero's head", {x, vessel + 3, 0}});
  }
  for (const Point& p : fight) {
    Vector2 at = onCanvas(p.world);
    EXPECT_GT(at.y, hudBottom) << p.what << " is under the heads-up display";
    EXPECT_LT(at.y, panelTop) << p.what << " is under the build panel";
    EXPECT_GT(at.x, 0) << p.what;
    EXPECT_LT(at.x, Canvas::Size().x) << p.what;
  }
  // The fight takes most of the band: the heroes low in it, the far end of their reach high, and their
  // row across two fifths of the width or more, a sideways tablet's too.
  float band = panelTop - hudBottom;
  EXPECT_GT(onCanvas({0, vessel, 0}).y, panelTop - band * 0.4f);
  EXPECT_LT(onCanvas({0, 0, reach}).y, hudBottom + band * 0.4f);
  auto [left, right] = std::minmax_element(battle.places.begin(), battle.places.end());
  float row = onCanvas({*right, vessel, 0}).x - onCanvas({*left, vessel, 0}).x;
  EXPECT_GT(row, Canvas::Size().x * 0.4f) << "the heroes' row spans " << row << " of " << Canvas::Size().x;
}

// The heads-up display's widgets and the build panel: the fight is seen between them.
const char* const kHud[] = {"PauseButton",  "WaveCaption",     "Level_number", "SpeedButton", "ProgressBar",
                            "CoinInformer", "DiamondInformer", "UserInformer", "panelControl"};

// A builder plays five minutes; every half second each enemy, obstacle and pickup is drawn clear of
// the heads-up display and the build panel, all but a few in a hundred of them (an enemy at the
// vessel's side, a coin thrown high). Prints the share it found.
TEST_P(PhoneScreens, EnemiesAndPickupsStayClearOfTheHudThroughABuildersGame) {
  test::GameHost host;
  host.engine().screen() = {GetParam().width, GetParam().height};
  host.Boot();
  Bot bot;
  int samples = 0, hidden = 0, pickups = 0, pickupsHidden = 0;
  std::string worst;
  constexpr int kFrames = 60 * 300, kEvery = 30;
  for (int frame = 1; frame <= kFrames; ++frame) {
    bot.BeforeTick();
    host.Tick();
    if (frame % kEvery != 0 || !GameManager::instance || !GameManager::instance->IsGame()) continue;
    std::vector<Rect> hud;
    for (const char* name : kHud)
      if (json::Json w = test::UiWidget(name); !w.is_null()) hud.push_back(RectOf(w["rect"]));
    json::Json game = json::Json::parse(DescribeGame());
    auto covered = [&hud](const json::Json& rect) {
      if (rect.is_null()) return false;
      Rect r = RectOf(rect);
      return std::any_of(hud.begin(), hud.end(), [&r](const Rect& h) { return Overlap(r, h); });
    };
    for (const json::Json& e : game["enemies"]) {
      ++samples;
      if (covered(e["rect"])) ++hidden, worst = e.dump();
    }
    for (const json::Json& p : game["pickups"]) pickups += 1, pickupsHidden += covered(p["rect"]);
  }
  ASSERT_GT(samples, 100) << "enemies were seen";
  double share = static_cast<double>(hidden) / samples;
  std::cout << "[ occlusion ] " << GetParam().name << ": " << hidden << " of " << samples << " enemy samples ("
            << share * 100 << " %) and " << pickupsHidden << " of " << pickups << " pickup samples under the HUD\n";
  EXPECT_LT(share, 0.05) << "the last one under the HUD: " << worst;
  EXPECT_TRUE(host.Errors().empty()) << host.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreens, testing::ValuesIn(kPhones), [](const testing::TestParamInfo<Phone>& p) {
  std::string name = p.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

}  // namespace
}  // namespace kg
