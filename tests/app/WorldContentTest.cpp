// content/world.json is checked at start: a wrong camera or background entry is refused with a
// message that names the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TempFolders.h"
#include "app/Content.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content with world.json changed by `edit`.
fs::path EditedContent(const std::function<void(json::Json&)>& edit) {
  // The counter gives each call in this process its own folder name, so the copy of one case never
  // lands on top of another's.
  static int counter = 0;
  fs::path folder = test::FreshFolder("world-content-" + std::to_string(counter++));
  fs::copy(Content::DefaultFolder(), folder, fs::copy_options::recursive);
  std::ifstream in(folder / "world.json");
  json::Json world = json::Json::parse(in);
  // The document is fully parsed by now, so the stream can be closed before the same path is
  // opened again for writing, which truncates it.
  in.close();
  edit(world);
  std::ofstream(folder / "world.json") << world.dump(2);
  return folder;
}

TEST(WorldContent, TheShippedFileHasACameraAndThreeDistinctSceneries) {
  Content c = Content::Load(Content::DefaultFolder());
  EXPECT_FALSE(c.World().camera.settingses.empty());
  // ASSERT rather than EXPECT, because the loop below indexes the first three entries and must not
  // run on a shorter list.
  ASSERT_GE(c.World().background.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(c.World().background[i].mesh, "ground_" + std::to_string(i));
}

// The two slopes of each shipped ridge end where their tops meet. A top that ran on past the crest
// stood over the other slope's top and showed, at the distances the camera sees hills from, as a thin
// light line across the ground that moved with it.
TEST(WorldContent, TheSlopesOfEveryRidgeMeetAtItsCrest) {
  Content c = Content::Load(Content::DefaultFolder());
  struct Top {
    Vector3 high, low;  // the ends of the box's top face, the higher first
  };
  auto topOf = [](const GroundBox& g) {
    Quaternion q = Quaternion::Euler(g.rotation);
    Vector3 a = g.center + q * Vector3{0, g.size.y / 2, -g.size.z / 2};
    Vector3 b = g.center + q * Vector3{0, g.size.y / 2, g.size.z / 2};
    return a.y > b.y ? Top{a, b} : Top{b, a};
  };
  int ridges = 0;
  for (const BgTile& tile : c.World().background) {
    std::vector<Top> tops;
    for (const GroundBox& g : tile.grounds)
      if (g.rotation.x != 0 && g.rotation.y == 0 && g.rotation.z == 0) tops.push_back(topOf(g));
    for (size_t i = 0; i < tops.size(); ++i)
      for (size_t j = i + 1; j < tops.size(); ++j) {
        const Top &a = tops[i], &b = tops[j];
        if (std::abs(a.high.z - b.high.z) > 0.5f) continue;  // not the two sides of one ridge
        ++ridges;
        // The crest: where the two top lines cross, in the y-z plane.
        float ka = (a.high.y - a.low.y) / (a.high.z - a.low.z), kb = (b.high.y - b.low.y) / (b.high.z - b.low.z);
        float crest = (b.low.y - a.low.y + ka * a.low.z - kb * b.low.z) / (ka - kb);
        SCOPED_TRACE(tile.name + ", the ridge at z " + std::to_string(crest));
        EXPECT_NEAR(a.high.z, crest, 0.002f);
        EXPECT_NEAR(b.high.z, crest, 0.002f);
      }
  }
  EXPECT_EQ(ridges, 7) << "three in the meadow, two dunes, two in the rocky pass";
}

// Every tile passes under the vessel from its far end to its near one, so at one scroll position or
// another each point of a tile across the vessel's width lies under the deck. None may reach the
// deck's underside, or the ground shows through the deck and buries the heroes' feet; yet each
// tile keeps a hill in the lane for the enemies to walk up and down.
TEST(WorldContent, NoGroundReachesTheDeckAtAnyScrollPosition) {
  // The vessel's model (render/ModelsWorld.cpp): its trim stripe, the widest part, reaches 5.75 to
  // either side; the deck's underside lies 0.05 above the vessel's origin.
  constexpr float kHalfWidth = 5.75f, kDeckUnderside = 0.05f;
  Content c = Content::Load(Content::DefaultFolder());
  const float underside = c.Battle().vesselHeight + kDeckUnderside;
  // The highest point of the box on the vertical line through (x, z), or -1e9 beside the box.
  auto topAt = [](const GroundBox& g, float x, float z) {
    Quaternion toBox = Quaternion::Inverse(Quaternion::Euler(g.rotation));
    Vector3 o = toBox * (Vector3{x, 0, z} - g.center), d = toBox * Vector3::Up();
    float from = -1e9f, to = 1e9f;
    for (float Vector3::*axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
      float half = g.size.*axis / 2;
      if (std::abs(d.*axis) < 1e-6f) {
        if (std::abs(o.*axis) > half) return -1e9f;
        continue;
      }
      float t0 = (-half - o.*axis) / d.*axis, t1 = (half - o.*axis) / d.*axis;
      from = std::max(from, std::min(t0, t1)), to = std::min(to, std::max(t0, t1));
    }
    return from <= to ? to : -1e9f;
  };
  for (const BgTile& tile : c.World().background) {
    float highest = -1e9f, highestZ = 0;
    for (int i = 0; i <= 1200; ++i)  // along the tile every 0.05, across the vessel every 0.25
      for (int j = 0; j <= 46; ++j) {
        const float z = -30 + 0.05f * static_cast<float>(i), x = -kHalfWidth + 0.25f * static_cast<float>(j);
        for (const GroundBox& g : tile.grounds)
          if (float top = topAt(g, x, z); top > highest) highest = top, highestZ = z;
      }
    SCOPED_TRACE(tile.name);
    EXPECT_LT(highest, underside) << "the ground at z " << highestZ << " reaches " << highest
                                  << " under the vessel, whose deck's underside is at " << underside;
    EXPECT_GT(highest, 0.5f) << "no hill in the lane for the enemies to walk over";
  }
}

// Each edit breaks one thing in a copy of the shipped content, which is otherwise left as it is,
// so the message can be pinned to that one field.
TEST(WorldContent, WrongValuesAreRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* what;
    std::function<void(json::Json&)> edit;
    std::string message;
  } cases[] = {
      {"no camera settings", [](json::Json& w) { w["camera"]["settingses"] = json::Json::array(); },
       "content/world.json: camera.settingses: empty"},
      {"settings index out of range", [](json::Json& w) { w["camera"]["curSettings"] = 7; },
       "content/world.json: camera.curSettings: 7 is not an index"},
      {"no tiles", [](json::Json& w) { w["background"] = json::Json::array(); },
       "content/world.json: background: empty"},
      {"tile without ground", [](json::Json& w) { w["background"][1]["grounds"] = json::Json::array(); },
       "content/world.json: background[1].grounds: empty"},
      {"flat box", [](json::Json& w) { w["background"][0]["grounds"][0]["size"]["y"] = 0; },
       "content/world.json: background[0].grounds[0].size"},
      {"box off the tile", [](json::Json& w) { w["background"][2]["grounds"][1]["center"]["z"] = 45; },
       "content/world.json: background[2].grounds[1].center.z: 45 lies outside"},
      {"no mesh kind", [](json::Json& w) { w["background"][0]["mesh"] = ""; },
       "content/world.json: background[0].mesh: empty"},
      {"a typo", [](json::Json& w) { w["camera"]["setings"] = 1; }, "content/world.json: camera: unknown member"},
      {"missing file", [](json::Json&) {}, "content/world.json: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path folder = EditedContent(c.edit);
    // The message doubles as the switch for the missing file: its edit does nothing and the file
    // is removed here. A new case whose message ends in "missing" would lose its world.json too.
    if (c.message.ends_with("missing")) fs::remove(folder / "world.json");
    try {
      Content::Load(folder);
      // This failure is not fatal, so the folder is still removed below and the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // the error may go on after the expected words, but nothing may come before them.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace kg
