// Content that no game can run with is refused at start, naming the file and the field.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempFolders.h"
#include "app/Content.h"
#include "platform/stores/Files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content with one member of one file replaced.
fs::path ContentWith(const std::string& file, const std::string& member, const json::Json& value) {
  // The counter gives each call in the process its own folder name, content-0, content-1 and so
  // on, so one case's edit can't show up in the copy of another.
  static int n = 0;
  fs::path dir = test::FreshFolder("content-" + std::to_string(n++));
  // With a folder as the source, this copies what is inside it, so game.json and the other files
  // end up directly in `dir`, where Load looks for them.
  fs::copy(Content::DefaultFolder(), dir, fs::copy_options::recursive);
  json::Json j = json::Json::parse(*files::ReadText(dir / file));
  // The member is replaced whole, not merged: a case that gives `cards` or `camera` drops
  // everything the shipped file had under that name, while the file's other members stay as
  // shipped.
  j[member] = value;
  files::WriteAtomic(dir / file, j.dump());
  return dir;
}

// The baseline for the tests below: they change a copy of this content, so if it did not load as
// shipped, their refusals would prove nothing about the value they change.
TEST(Content, TheShippedContentLoads) { EXPECT_NO_THROW(Content::Load(Content::DefaultFolder())); }

TEST(Content, ImpossibleValuesAreRefusedNamingFileAndField) {
  // `says` is looked for inside the error text, so a case can stop after the file and field, or go
  // on to pin the reason as well.
  struct Case {
    std::string file, member;
    json::Json value;
    std::string says;
  };
  // Five cards are listed, yet the message expected for them counts 2: damage and income count as
  // always drawable, while addHero, freeCell and freeMerge do not. A list that is long enough can
  // therefore still be refused.
  json::Json twoAlways = json::Json::parse(
      R"([{"type":"damage","value":1},{"type":"income","value":1},{"type":"addHero"},{"type":"freeCell"},{"type":"freeMerge"}])");
  // Some cases pass one check to reach the next. Three merge costs are refused as a list, while
  // four get as far as the 0 at index 1. Three slot costs are too few for the 5 places, while six
  // cover them and are refused for the last entry. Limits may come from another file, as the slots
  // and hero levels of battle.json do for game.json. 4294967296 is 2^32, one more than 32 bits can
  // hold, and 1e39 exceeds the largest 32-bit float, about 3.4e38.
  const Case cases[] = {
      {"game.json", "cards", twoAlways, "content/game.json: cards: 2 cards can always be drawn; at least 3 are needed"},
      {"game.json", "ImprovementsList", json::Json::array(), "content/game.json: ImprovementsList: empty"},
      {"game.json", "ImprovementsList", {5, 0}, "content/game.json: ImprovementsList[1]: 0"},
      {"game.json", "mergeCost", {1, 2, 3}, "content/game.json: mergeCost"},
      {"game.json",
       "slotsCost",
       {0, 20, 1000},
       "content/game.json: slotsCost: 3 entries for the 5 slots of content/battle.json places"},
      {"game.json", "slotsCost", {0, 20, 50, 100, 200, 300}, "content/game.json: slotsCost: the last entry"},
      {"game.json", "balanceFactors", json::Json::array(), "content/game.json: balanceFactors"},
      {"game.json", "WaveResetLose", "three", "content/game.json: WaveResetLose: expected a whole number"},
      {"battle.json", "prefabGroups", json::Json::array(), "content/battle.json: prefabGroups: no wave template"},
      {"battle.json", "heroes", json::Json::array({json::Json::object()}), "content/battle.json: heroes: 1 entries"},
      {"battle.json", "timeNextGroup", -1, "content/battle.json: timeNextGroup"},
      {"ui.json", "labelSize", 8, "content/ui.json: text sizes"},
      {"ui.json", "panel", "blue", "content/ui.json: panel"},
      {"ui.json", "panel", json::Json::parse(R"({"r":0.1,"g":0.2,"b":0.3,"A":1})"),
       "content/ui.json: panel: unknown member \"A\""},
      {"world.json", "camera", json::Json::parse(R"({"settingses":[{"offset":{"x":0,"y":16,"Z":-16}}]})"),
       "content/world.json: camera.settingses[0].offset: unknown member \"Z\""},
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
      // Values that passed the checks and then crashed, hung or ran out of memory in play.
      {"game.json", "cards",
       json::Json::parse(R"([{"type":"damage"},{"type":"income"},{"type":"money"},{"type":"addHero","ext":-1}])"),
       "content/game.json: cards[3] (addHero).ext: -1 is not a hero level of content/battle.json heroes (0 to 4)"},
      {"game.json", "EnemyBalanceDamage", 0, "content/game.json: EnemyBalanceDamage (a divisor): 0 is outside"},
      {"game.json", "EnemyBalanceHealth", -3, "content/game.json: EnemyBalanceHealth (a divisor): -3 is outside"},
      {"game.json", "mergeCost", {10, 0, 60, 150}, "content/game.json: mergeCost[1]: 0 is outside 1 to"},
      {"game.json", "shopItems", json::Json::parse(R"([{"price":-50}])"), "content/game.json: shopItems[0].price: -50"},
      {"game.json", "upgrades",
       json::Json::parse(
           R"([{"type":0,"items":[{"cost":0},{"cost":-2147483648}]},{"type":1,"items":[{"cost":0}]},{"type":2,"items":[{"cost":0}]}])"),
       "content/game.json: upgrades[0].items[1].cost"},
      {"game.json", "WaveResetIndexArt", 1000000000,
       "content/game.json: WaveResetIndexArt: 1000000000 is outside 0 to 100"},
      {"game.json", "FactorBonusWaveCoins", -1.1, "content/game.json: FactorBonusWaveCoins"},
      {"game.json", "WaveNoBalance", 4294967296LL,
       "content/game.json: WaveNoBalance: expected a whole number that fits 32 bits"},
      {"game.json", "BonusWaveCoins", 1e39,
       "content/game.json: BonusWaveCoins: expected a number that fits a 32-bit float"},
      {"battle.json", "places", json::Json(std::vector<float>(40, 0.f)),
       "content/battle.json: places: 40 slots; at most 32"},
      {"battle.json", "prefabBonus", json::Json::parse(R"({"rows":[{"kind":"walker","count":1000000000}]})"),
       "content/battle.json: prefabBonus.rows[0].count: 1000000000 is outside 1 to 200"},
      {"battle.json", "obstacles", json::Json::parse(R"([{"name":"crate","mesh":"crate","dropCoinsNum":1000000000}])"),
       "content/battle.json: obstacles[0] (crate).dropCoinsNum"},
  };
  for (const Case& c : cases) {
    fs::path dir = ContentWith(c.file, c.member, c.value);
    try {
      Content::Load(dir);
      // This records a failure without leaving the loop, so one accepted value does not hide the
      // results of the cases after it. Only ContentError is caught: an exception of another type
      // would end the test as a failure.
      ADD_FAILURE() << c.member << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // These two check only that a ContentError is thrown, not its wording. The first names an enemy
  // kind that the content does not define; the second uses walker, so that the speed of -1 is what
  // gets refused.
  fs::path unknownKind =
      ContentWith("battle.json", "prefabBonus", json::Json::parse(R"({"rows":[{"kind":"dragon"}]})"));
  EXPECT_THROW(Content::Load(unknownKind), ContentError);
  fs::path negativeSpeed =
      ContentWith("battle.json", "prefabBonus", json::Json::parse(R"({"speed":-1,"rows":[{"kind":"walker"}]})"));
  EXPECT_THROW(Content::Load(negativeSpeed), ContentError);
}

TEST(Content, AFileThatCannotBeReadIsRefusedNamingIt) {
  struct Case {
    std::string file, text, says;
  };
  // The first text is balanced, 100,000 brackets each way, so its depth is the only thing wrong
  // with it. The second breaks off in the middle of an object. The third is well-formed but holds
  // a string of 2 << 20 = 2,097,152 characters, and only the file's name is expected in its
  // message.
  const Case cases[] = {
      {"battle.json", std::string(100'000, '[') + std::string(100'000, ']'),
       "content/battle.json: nests arrays and objects deeper than 64"},
      {"world.json", "{\"camera\":", "content/world.json: is not valid JSON"},
      {"ui.json", "{\"panel\":\"" + std::string(2 << 20, 'x') + "\"}", "content/ui.json: "},
  };
  for (const Case& c : cases) {
    // The IsCheat edit serves only to get a separate copy of the content; the file under test is
    // then overwritten whole with the case's text.
    fs::path dir = ContentWith("game.json", "IsCheat", false);
    files::WriteAtomic(dir / c.file, c.text);
    try {
      Content::Load(dir);
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const ContentError& e) {
      // The printed message is cut to 200 characters, since the texts being refused run to
      // megabytes and an error might quote them.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << std::string(e.what()).substr(0, 200);
    }
  }
  fs::path dir = ContentWith("game.json", "IsCheat", false);
  // The regular file has to go first, because mkfifo fails when the path already exists.
  fs::remove(dir / "game.json");
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // here does, so a loader that simply opened the path would hang. The ASSERT matters: if the pipe
  // were not created, Load would meet a missing file and the test would no longer be about pipes.
  ASSERT_EQ(::mkfifo((dir / "game.json").c_str(), 0644), 0);
  EXPECT_THROW(Content::Load(dir), ContentError) << "and without waiting for a writer";
}

// The browser build reads the content in its packed form, baked from the same checked files.
TEST(Content, ThePackedFormHoldsTheWholeContent) {
  // The five parts are compared as JSON text, which covers every member the serializer writes. The
  // limits and the hash are not part of that text, so they are compared on their own.
  const Content c = Content::Load(Content::DefaultFolder());
  const Content back = Content::Unpack(c.Pack());
  EXPECT_EQ(json::ToJson(back.Game()).dump(), json::ToJson(c.Game()).dump());
  EXPECT_EQ(json::ToJson(back.World()).dump(), json::ToJson(c.World()).dump());
  EXPECT_EQ(json::ToJson(back.Ui()).dump(), json::ToJson(c.Ui()).dump());
  EXPECT_EQ(json::ToJson(back.Battle()).dump(), json::ToJson(c.Battle()).dump());
  EXPECT_EQ(json::ToJson(back.Sounds()).dump(), json::ToJson(c.Sounds()).dump());
  EXPECT_EQ(back.Limits().upgradeLevels, c.Limits().upgradeLevels);
  EXPECT_EQ(back.Limits().slots, c.Limits().slots);
  EXPECT_EQ(back.Limits().heroLevels, c.Limits().heroLevels);
  EXPECT_EQ(back.Hash(), c.Hash());
  const std::string bytes = c.Pack();
  // Four kinds of damage: the last byte cut off, one byte too many, the first four bytes replaced,
  // and zeros at half the length. The extra byte shows that Unpack must account for the whole
  // input and not stop once it has read enough.
  for (const std::string& damaged :
       {bytes.substr(0, bytes.size() - 1), bytes + 'x', "KGC2" + bytes.substr(4), std::string(bytes.size() / 2, '\0')})
    EXPECT_THROW(Content::Unpack(damaged), ContentError);
}

// The expected numbers are those of the shipped tables, so adding a slot or a hero level to the
// content means changing them here too.
TEST(Content, TheRecordLimitsFollowTheTables) {
  const RecordLimits limits = Content::Load(Content::DefaultFolder()).Limits();
  EXPECT_EQ(limits.slots, 5);
  EXPECT_EQ(limits.heroLevels, 5);
  // The middle limit is 4 + 4 = 8 where its neighbours are 4. The parentheses around the array
  // keep the macro from splitting its argument at the commas inside the braces.
  EXPECT_EQ(limits.upgradeLevels, (std::array<int, 3>{4, 4 + 4, 4}))
      << "start units raise the open slots past their table";
}

}  // namespace
}  // namespace kg
