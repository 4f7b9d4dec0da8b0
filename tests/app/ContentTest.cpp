// Content that no game can run with is refused at start, naming the file and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Content.h"
#include "platform/Files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content with one member of one file replaced.
fs::path ContentWith(const std::string& file, const std::string& member, const json::Json& value) {
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("keelguard-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(dir);
  fs::copy(Content::DefaultFolder(), dir, fs::copy_options::recursive);
  json::Json j = json::Json::parse(*files::ReadText(dir / file));
  j[member] = value;
  files::WriteAtomic(dir / file, j.dump());
  return dir;
}

TEST(Content, TheShippedContentLoads) { EXPECT_NO_THROW(Content::Load(Content::DefaultFolder())); }

TEST(Content, ImpossibleValuesAreRefusedNamingFileAndField) {
  struct Case {
    std::string file, member;
    json::Json value;
    std::string says;
  };
  json::Json twoAlways = json::Json::parse(
      R"([{"type":"damage","value":1},{"type":"income","value":1},{"type":"addHero"},{"type":"freeCell"},{"type":"freeMerge"}])");
  const Case cases[] = {
      {"game.json", "cards", twoAlways, "content/game.json: cards: 2 cards can always be drawn; at least 3 are needed"},
      {"game.json", "ImprovementsList", json::Json::array(), "content/game.json: ImprovementsList: empty"},
      {"game.json", "ImprovementsList", {5, 0}, "content/game.json: ImprovementsList[1]: 0"},
      {"game.json", "mergeCost", {1, 2, 3}, "content/game.json: mergeCost"},
      {"game.json", "slotsCost", {0, 20, 1000}, "content/game.json: slotsCost: 3 entries for 5 slots"},
      {"game.json", "slotsCost", {0, 20, 50, 100, 200, 300}, "content/game.json: slotsCost: the last entry"},
      {"game.json", "balanceFactors", json::Json::array(), "content/game.json: balanceFactors"},
      {"game.json", "WaveResetLose", "three", "content/game.json: WaveResetLose: expected a whole number"},
      {"battle.json", "prefabGroups", json::Json::array(), "content/battle.json: prefabGroups: no wave template"},
      {"battle.json", "heroes", json::Json::array({json::Json::object()}), "content/battle.json: heroes: 1 entries"},
      {"battle.json", "timeNextGroup", -1, "content/battle.json: timeNextGroup"},
      {"ui.json", "labelSize", 8, "content/ui.json: text sizes"},
      {"ui.json", "panel", "blue", "content/ui.json: panel"},
      {"sounds.json", "sounds", json::Json::parse(R"([{"name":"shot0","tones":[{"frequency":-1}]}])"),
       "content/sounds.json: sounds[0].tones[0].frequency: must lie between 0 and 22050 Hz"},
      {"sounds.json", "sounds", json::Json::parse(R"([{"name":"shot0","tones":[{"wave":"hum"}]}])"),
       "content/sounds.json: sounds[0].tones[0].wave: expected one of the names"},
      {"sounds.json", "sounds", json::Json::parse(R"([{"name":"shot0","tones":[{}]}])"),
       "content/sounds.json: sounds: no sound named \"shot1\"; the game plays it"},
      {"sounds.json", "music", json::Json::parse(R"([{"name":"battle","tracks":[{"pattern":"C4 - H4"}]}])"),
       "content/sounds.json: music[0].tracks[0].pattern: step 3: \"H4\" is not a note"},
      {"sounds.json", "music", json::Json::parse(R"([{"name":"calm","tracks":[{"pattern":"C4"}]}])"),
       "content/sounds.json: music: no music named \"battle\""},
  };
  for (const Case& c : cases) {
    fs::path dir = ContentWith(c.file, c.member, c.value);
    try {
      Content::Load(dir);
      ADD_FAILURE() << c.member << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  fs::path unknownKind = ContentWith("battle.json", "prefabBonus", json::Json::parse(R"({"rows":[{"kind":"dragon"}]})"));
  EXPECT_THROW(Content::Load(unknownKind), ContentError);
  fs::path negativeSpeed = ContentWith("battle.json", "prefabBonus", json::Json::parse(R"({"speed":-1,"rows":[{"kind":"walker"}]})"));
  EXPECT_THROW(Content::Load(negativeSpeed), ContentError);
}

}  // namespace
}  // namespace kg
