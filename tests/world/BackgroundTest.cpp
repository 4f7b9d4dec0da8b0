// The scrolling background: which template each tile gets, the scroll and replacement of passed
// tiles, and the wind-back after a lost game.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameHost.h"
#include "core/DataBase.h"
#include "platform/engine/Presentation.h"
#include "world/BgManager.h"
#include "world/SceneryBorders.h"

namespace kg {
namespace {

using test::GameHost;
using test::TestHost;

// A manager whose templates note which of them made each tile.
struct Row {
  BgManager* bg;
  std::vector<int> made;
  explicit Row(int templates, int indexArt) {
    DataBase::PlayerState().indexArt = indexArt;
    bg = GameObject::Create("Background")->AddComponent<BgManager>();
    for (int i = 0; i < templates; ++i)
      bg->arts.emplace_back("art" + std::to_string(i), [this, i] {
        made.push_back(i);
        return GameObject::Create("art" + std::to_string(i));
      });
  }
  std::vector<float> Zs() const {
    std::vector<float> zs;
    for (GameObject* t : bg->gameObject()->Children())
      if (!t->IsDestroyed()) zs.push_back(t->LocalPosition().z);
    return zs;
  }
};

TEST(Background, TheStartingTilesTakeTheirTemplatesFromThePassedCount) {
  struct Case {
    int templates, indexArt;
    std::vector<int> expected;
  } cases[] = {
      {3, 9, {0, 1, 1}},                       // counts 9, 10, 11
      {3, 0, {0, 0, 0}},  {2, 19, {1, 0, 0}},  // 19, 20, 21 with two templates
      {3, 29, {2, 0, 0}},                      // wraps after the last template
      {1, 57, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indexArt);
    TestHost host;
    Row row(c.templates, c.indexArt);
    host.Tick(1, 0.f);
    EXPECT_EQ(row.made, c.expected);
    EXPECT_EQ(row.Zs(), (std::vector<float>{-30, 30, 90}));
  }
}

TEST(Background, TheScenerySwitchesEveryTenTilesAndThePassedTilesAreCounted) {
  TestHost host;
  Row row(2, 0);
  host.Tick(30 * 40, 0.5f);  // 600 s: one tile passes every 20 s
  EXPECT_EQ(DataBase::PlayerState().indexArt, 30);
  ASSERT_EQ(row.made.size(), 33u);
  // A replacement counts the tile it replaces (still a child until the frame ends) and the pass
  // already added to indexArt: after the three starting tiles 0, 1, 2 come 4, 5, 6, ...
  for (size_t k = 0; k < row.made.size(); ++k) {
    int number = k < 3 ? static_cast<int>(k) : static_cast<int>(k) + 1;
    EXPECT_EQ(row.made[k], number / 10 % 2) << "tile made " << k;
  }
  EXPECT_EQ(row.bg->gameObject()->ChildCount(), 3);
}

TEST(Background, ATileThatPassesInOneLongStepIsRemovedOnceAndReplacedAtTheFarEnd) {
  TestHost host;
  Row row(3, 0);
  host.Tick(1, 0.f);   // start
  host.Tick(1, 30.f);  // 90 units in one frame
  EXPECT_EQ(DataBase::PlayerState().indexArt, 1);
  EXPECT_EQ(row.Zs(), (std::vector<float>{-60, 0, 60})) << "right after the last tile: no hole in the row";
  host.Tick(1, 0.f);
  EXPECT_EQ(DataBase::PlayerState().indexArt, 1);
  EXPECT_EQ(row.made.size(), 4u);
}

// Tiles follow each other without a gap, however the frame steps fall: a gap showed the backdrop
// through the ground as a light line that moved with it.
TEST(Background, NoGapOpensBetweenTilesAtAnyFrameStep) {
  for (float dt : {1 / 60.f, 1 / 30.f, 0.0173f, 0.1f}) {
    SCOPED_TRACE(dt);
    TestHost host;
    Row row(3, 0);
    host.Tick(1, 0.f);
    float widest = 0;
    for (int i = 0; i < static_cast<int>(130 / dt); ++i) {  // six tiles pass
      host.Tick(1, dt);
      std::vector<float> zs = row.Zs();
      std::sort(zs.begin(), zs.end());
      for (size_t k = 1; k < zs.size(); ++k) widest = std::max(widest, zs[k] - zs[k - 1] - BgManager::TileLength);
    }
    EXPECT_GE(DataBase::PlayerState().indexArt, 6);
    EXPECT_LT(widest, 0.005f) << "the widest gap between two tiles";
  }
}

TEST(Background, ScrollingStopsWhileTheLostFlagIsSet) {
  TestHost host;
  Row row(1, 0);
  host.Tick(1, 0.f);
  DataBase::PlayerState().IsLose = true;
  host.Tick(60);
  EXPECT_EQ(row.Zs(), (std::vector<float>{-30, 30, 90}));
}

// Where the meadow meets the dunes, each of the two tiles carries a fringe of the other's ground at
// its end toward the border; tiles of one scenery carry none.
TEST(Background, WhereTwoSceneriesMeetEachTileCarriesAFringeOfTheOther) {
  GameHost host;
  DataBase::PlayerState().indexArt = 8;  // the row's tiles: meadow, meadow, dunes
  host.Boot();
  host.Tick(2);
  struct Seen {
    std::string tile, fringe, mesh;
    int variant;
    float z;
  };
  std::vector<Seen> seen;
  for (GameObject* tile : BgManager::instance->gameObject()->Children())
    for (GameObject* child : tile->Children())
      if (auto* look = child->GetComponent<MeshRenderer>(); look && child->Name().starts_with("Fringe"))
        seen.push_back({tile->Name(), child->Name(), look->mesh, look->variant, child->LocalPosition().z});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].tile, "Tile_ground_0");
  EXPECT_EQ(seen[0].mesh, "ground_1_fringe") << "the dunes' look on the meadow's far end";
  EXPECT_EQ(seen[0].variant, 1) << "reaching back into the meadow";
  EXPECT_EQ(seen[0].z, 30.f);
  EXPECT_EQ(seen[1].tile, "Tile_ground_1");
  EXPECT_EQ(seen[1].mesh, "ground_0_fringe") << "the meadow's look on the dunes' near end";
  EXPECT_EQ(seen[1].variant, 0);
  EXPECT_EQ(seen[1].z, -30.f);
  host.Seconds(2);
  int fringes = 0;
  for (GameObject* tile : BgManager::instance->gameObject()->Children())
    for (GameObject* child : tile->Children()) fringes += child->Name().starts_with("Fringe");
  EXPECT_EQ(fringes, 2) << "made once";
  EXPECT_TRUE(host.Errors().empty());
}

// The borders keep what they last looked at and do nothing while the row stands as it was: a row
// that changes only in which tiles are neighbours, or by a tile joining it, still gets its fringes.
TEST(Background, AFringeIsLaidWhenTilesBecomeNeighboursOrATileJoinsTheRow) {
  TestHost host;
  GameObject* row = GameObject::Create("Background");
  row->AddComponent<SceneryBorders>();
  auto tile = [&](const char* mesh, float z) {
    GameObject* t = GameObject::Create(std::string("Tile_") + mesh, row);
    t->AddComponent<MeshRenderer>()->mesh = mesh;
    t->SetLocalPosition({0, 0, z});
    return t;
  };
  auto fringes = [&] {
    std::vector<std::string> seen;
    for (GameObject* t : row->Children())
      for (GameObject* child : t->Children()) seen.push_back(t->Name() + " " + child->Name());
    return seen;
  };
  tile("ground_0", 0);
  GameObject* dunes = tile("ground_1", 200);
  host.Tick(2, 0.1f);
  EXPECT_TRUE(fringes().empty()) << "far apart: no border";
  dunes->SetLocalPosition({0, 0, 60});
  host.Tick(2, 0.1f);
  EXPECT_EQ(fringes(), (std::vector<std::string>{"Tile_ground_0 FringeFar", "Tile_ground_1 FringeNear"}));
  tile("ground_0", 120);
  host.Tick(2, 0.1f);
  EXPECT_EQ(fringes(), (std::vector<std::string>{"Tile_ground_0 FringeFar", "Tile_ground_1 FringeNear",
                                                 "Tile_ground_1 FringeFar", "Tile_ground_0 FringeNear"}));
  EXPECT_TRUE(host.Errors().empty());
}

// Through the real level scene: a loss, then the reload that the fail popup asks for.
TEST(Background, AfterALossTheReloadedRowWindsBackAndScrollingResumesASecondLater) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  DataBase::PlayerState().indexArt = 40;
  host.RestartApp();  // the return after closing the app is a loss
  host.Tick(2);
  PlayerState& s = DataBase::PlayerState();
  ASSERT_TRUE(s.IsLose);
  ASSERT_EQ(s.indexArt, 38);
  SceneManager::LoadScene("level");
  host.Tick();
  host.Tick();  // the new scene's first frame
  GameObject* row = BgManager::instance->gameObject();
  ASSERT_EQ(row->ChildCount(), 5);
  std::vector<std::string> kinds;
  for (GameObject* t : row->Children()) kinds.push_back(t->Name());
  // Counts 38, 39, 40 for the row; the two behind in the scenery of 38 (3 mod 3 templates).
  EXPECT_EQ(kinds, (std::vector<std::string>{"Tile_ground_0", "Tile_ground_0", "Tile_ground_1", "Tile_ground_0",
                                             "Tile_ground_0"}));
  host.Seconds(0.6f);
  std::vector<float> zs;
  for (GameObject* t : row->Children()) zs.push_back(t->LocalPosition().z);
  EXPECT_EQ(zs, (std::vector<float>{90, 150, 210, 30, -30}));
  EXPECT_TRUE(s.IsLose) << "still winding back";
  host.Seconds(0.5f);
  EXPECT_FALSE(s.IsLose);
  host.Seconds(1.f);
  EXPECT_LT(row->GetChild(4)->LocalPosition().z, -30.f) << "scrolling again";
  EXPECT_TRUE(host.Errors().empty());
}

}  // namespace
}  // namespace kg
