// The player record: the save format, the first load, the line-up rebuild, damaged saves, values out
// of range, and stores that cannot be read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

#include "GameHost.h"
#include "ReadOnlyFolder.h"
#include "core/DataBase.h"
#include "platform/stores/Files.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

namespace fs = std::filesystem;
using test::GameHost;
using test::TestHost;

// Writes the file directly instead of through SaveStore, so the text may be malformed and no
// previous copy is made. Call it before the first DataBase::PlayerState() of a test, which is
// where the record is read.
void Store(TestHost& host, const std::string& key, const std::string& text) {
  files::WriteAtomic(host.DataDir() / key, text);
}

TEST(SaveFormat, TheDefaultRecordIsWrittenWithEveryMemberInOrder) {
  PlayerState fresh;
  // The whole text is compared, so a member that is added, renamed, moved or given another default
  // fails here. Whole floats keep their ".0", and indexWinGroup and LoseWave start at -1, meaning
  // that an index of 0 is already a real wave.
  EXPECT_EQ(
      ToSaveText(fresh),
      R"({"money":0.0,"diamond":0,"level":0,"item":0,"vibration":true,"music":false,"progressSkin":0,"ShopItems":[)"
      R"({"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},)"
      R"({"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},)"
      R"({"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false},)"
      R"({"isBuy":false,"isLock":false},{"isBuy":false,"isLock":false}],"units":[],"slots":[],"indexGroup":0,)"
      R"("indexArt":0,"indexWinGroup":-1,"upgrades":[],"IsLose":false,"LoseWave":-1,"Improvements":0,)"
      R"("SpeedAttack":1.0,"DistanceAttack":1.0,"Damage":1.0,"Health":1.0,"Income":1.0,"countReplays":0,)"
      R"("isFirstGame":false,"IsNewGame":false})");
}

TEST(SaveFormat, FloatsAndListsReadBackUnchanged) {
  PlayerState s;
  s.money = 12.3f;
  // A product of floats has no short decimal form, which makes it a good probe for lost digits.
  // The comparisons below are exact, not approximate.
  s.Income = 1.1f * 1.1f;
  s.units = {std::make_shared<UnitItem>(UnitItem{2, 3})};
  s.upgrades = {{UpgradeType::addMoney, 4}};
  PlayerState back;
  json::Problems problems;
  ASSERT_TRUE(FromSaveText(ToSaveText(s), back, problems));
  EXPECT_TRUE(problems.Empty());
  EXPECT_EQ(back.money, s.money);
  EXPECT_EQ(back.Income, s.Income);
  EXPECT_EQ(back.units[0]->slot, 2);
  EXPECT_EQ(back.upgrades[0].type, UpgradeType::addMoney);
  // The nearest float to 12.3 is not exactly 12.3. The writer must give the short form that reads
  // back to the same float, not the long expansion.
  EXPECT_NE(ToSaveText(s).find(R"("money":12.3,)"), std::string::npos) << "floats are written short";
}

TEST(FirstLoad, BuildsTheLineUpAndResumesAfterTheLastClearedWave) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no key
    std::vector<std::pair<int, int>> units;
    std::vector<int> slots;
    // Comes from indexWinGroup + 1 and not from the stored indexGroup: a stored 7 with a last
    // cleared wave of 3 resumes at 4, and the default of -1 gives 0.
    int indexGroup;
    // The two numbers are the units and slots found in the record before the rebuild fills in what
    // is absent, so "units, no slots" logs 2 and 0 although the result has one slot.
    const char* logLine;
  };
  const Case cases[] = {
      {"nothing stored", nullptr, {{0, 0}}, {0}, 0, "ResetAfterLose 0   0"},
      {"empty text", "", {{0, 0}}, {0}, 0, "ResetAfterLose 0   0"},
      {"units, no slots",
       R"({"units":[{"slot":0,"level":1},{"slot":1,"level":0}]})",
       {{0, 1}, {1, 0}},
       {0},
       0,
       "ResetAfterLose 2   0"},
      {"units and slots",
       R"({"units":[{"slot":1,"level":2}],"slots":[1,3]})",
       {{1, 2}},
       {1, 3},
       0,
       "ResetAfterLose 1   2"},
      {"stored wave counters", R"({"indexGroup":7,"indexWinGroup":3})", {{0, 0}}, {0}, 4, "ResetAfterLose 0   0"},
  };
  for (const Case& c : cases) {
    // A new host for each case, so that the record is loaded afresh from what this case stored.
    TestHost host;
    if (c.stored) Store(host, "player_state", c.stored);
    PlayerState& s = DataBase::PlayerState();
    std::vector<std::pair<int, int>> units;
    for (auto& u : s.units) units.emplace_back(u->slot, u->level);
    EXPECT_EQ(units, c.units) << c.name;
    EXPECT_EQ(s.slots, c.slots) << c.name;
    EXPECT_EQ(s.indexGroup, c.indexGroup) << c.name;
    EXPECT_EQ(host.Lines(), std::vector<std::string>{c.logLine}) << c.name;
    // Empty text with no previous copy beside it counts as a first start, not as damage, so it
    // logs no error.
    EXPECT_TRUE(host.Errors().empty()) << c.name;
  }
}

TEST(LineUp, TheRebuildAppliesThePermanentUpgradesOfTheRecordWithoutAScene) {
  TestHost host;
  PlayerState& s = DataBase::PlayerState();
  // The first load has already put a hero and a slot into the record. Both lists are emptied so
  // that the rebuild has to fill them from the upgrades.
  s.units.clear();
  s.slots.clear();
  s.upgrades = {{UpgradeType::addOpenSlot, 2}, {UpgradeType::addStartUnit, 1}};
  DataBase::ResetAfterLose();
  EXPECT_EQ(s.upgrades.size(), 2u) << "reading the levels adds no entry";
  // Slot 0 is there without any upgrade, and addOpenSlot at level 2 adds slots 1 and 2. In the
  // same way addStartUnit at level 1 adds a second hero, in slot 1 at level 0.
  EXPECT_EQ(s.slots, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(s.units.size(), 2u);
  EXPECT_EQ(s.units[1]->slot, 1);
  EXPECT_EQ(s.units[1]->level, 0);
}

TEST(Save, TheTemporaryKeyLeavesTheMainSaveAlone) {
  TestHost host;
  DataBase::PlayerState().diamond = 9;
  // Passing true selects the key "player_state_t", and the main key must not come into being as a
  // side effect.
  DataBase::SavePlayerState(true);
  EXPECT_TRUE(host.engine().saveStore().KeyExists("player_state_t"));
  EXPECT_FALSE(host.engine().saveStore().KeyExists("player_state"));
}

TEST(DamagedSave, UnreadableTextIsKeptAsideAndThePreviousCopyIsUsed) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("player_state", std::string(R"({"diamond":40})"));
  store.Save("player_state", std::string(R"({"diamond":41})"));  // 40 becomes the previous copy
  Store(host, "player_state", "{\"diamond\":4");                 // then the file is damaged
  // The damaged text ends before its closing brace. The load falls back to the copy with 40, and
  // the 41 that was overwritten is lost.
  EXPECT_EQ(DataBase::PlayerState().diamond, 40);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("could not be read"), std::string::npos);
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.unreadable-1"), "{\"diamond\":4");
  // A save normally turns the current file into the previous copy. Here the current file was the
  // damaged one, so this save must leave the copy as it is.
  DataBase::SavePlayerState(false);
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.prev"), R"({"diamond":40})")
      << "the good previous copy is not overwritten by the damaged text";
}

TEST(DamagedSave, WithoutAPreviousCopyANewRecordStartsAndTheTextIsKept) {
  TestHost host;
  Store(host, "player_state", "not json");
  // With nothing to fall back on, the default record is used, but the text is still set aside for
  // the player.
  EXPECT_EQ(DataBase::PlayerState().diamond, 0);
  EXPECT_EQ(host.Errors().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(host.DataDir() / "player_state.unreadable-1"));
}

TEST(DamagedSave, WrongTypesAndUnknownMembersKeepTheirDefaultsWithOneErrorLine) {
  TestHost host;
  // Each bad member falls back on its own, so diamond keeps its 7 beside a money that is text. A
  // true is not accepted as the number 1 for level.
  Store(host, "player_state", R"({"money":"lots","diamond":7,"colour":"red","units":[5,{"slot":1,"level":true}]})");
  PlayerState& s = DataBase::PlayerState();
  EXPECT_EQ(s.money, 0.f);
  EXPECT_EQ(s.diamond, 7);
  ASSERT_EQ(s.units.size(), 1u) << "a stray value in a list is left out";
  EXPECT_EQ(s.units[0]->slot, 1);
  EXPECT_EQ(s.units[0]->level, 0);
  ASSERT_EQ(host.Errors().size(), 1u);
  // The error line counts positions in the stored list. The unit it calls units[1] is units[0] in
  // the loaded record, because the stray 5 before it was dropped.
  for (const char* member : {"money", "colour", "units[0]", "units[1].level"})
    EXPECT_NE(host.Errors()[0].find(member), std::string::npos) << member;
}

TEST(DamagedSave, ValuesOutOfRangeAreClampedOrLeftOutWithOneErrorLineAndTheTextKept) {
  struct Case {
    std::string stored;
    std::string member;                            // named in the error line
    std::function<bool(const PlayerState&)> read;  // what the game goes on with
  };
  const std::string units = [] {
    std::string u;
    for (int i = 0; i < 10'000; ++i) u += std::string(u.empty() ? "" : ",") + R"({"slot":0,"level":0})";
    return u;
  }();
  const Case cases[] = {
      {R"({"diamond":3,"money":5,"diamond":9})", "diamond: named more than once",
       [](auto& s) { return s.diamond == 9 && s.money == 5; }},
      {R"({"units":[{"slot":1,"level":0,"level":2}]})", "units[0].level: named more than once",
       [](auto& s) { return s.units[0]->level == 2; }},
      {R"({"diamond":3000000000})", "diamond", [](auto& s) { return s.diamond == 0; }},
      {R"({"diamond":-4})", "diamond", [](auto& s) { return s.diamond == 0; }},
      {R"({"money":1e39})", "money", [](auto& s) { return s.money == 0; }},
      {R"({"money":-5})", "money", [](auto& s) { return s.money == 0; }},
      {R"({"indexWinGroup":2147483647})", "indexWinGroup", [](auto& s) { return s.indexWinGroup == 1'000'000; }},
      {R"({"indexWinGroup":18446744073709551615})", "indexWinGroup", [](auto& s) { return s.indexWinGroup == -1; }},
      {R"({"LoseWave":-2147483648})", "LoseWave", [](auto& s) { return s.LoseWave == -1; }},
      {R"({"indexArt":4294967296})", "indexArt", [](auto& s) { return s.indexArt == 0; }},
      {R"({"countReplays":2147483647})", "countReplays", [](auto& s) { return s.countReplays == 1'000'000'000; }},
      {R"({"item":40})", "item", [](auto& s) { return s.item == 10; }},
      {R"({"Damage":3e38})", "Damage", [](auto& s) { return s.Damage == 1e6f; }},
      {R"({"SpeedAttack":0})", "SpeedAttack", [](auto& s) { return s.SpeedAttack > 0; }},
      {R"({"ShopItems":[]})", "ShopItems", [](auto& s) { return s.ShopItems.size() == 11; }},
      {R"({"upgrades":[{"type":0,"level":-2}]})", "addStartUnit", [](auto& s) { return s.upgrades[0].level == 0; }},
      {R"({"upgrades":[{"type":1,"level":1000000000}]})", "addOpenSlot",
       [](auto& s) { return s.upgrades[0].level == 8; }},
      {R"({"upgrades":[{"type":2,"level":1},{"type":2,"level":3}]})", "upgrades[1]",
       [](auto& s) { return s.upgrades.size() == 1 && s.upgrades[0].level == 1; }},
      {R"({"units":[{"slot":0,"level":-1},{"slot":9,"level":0},{"slot":1,"level":2}]})", "units[1]",
       [](auto& s) { return s.units.size() == 1 && s.units[0]->slot == 1; }},
      {R"({"units":[)" + units + "]}", "units[5]", [](auto& s) { return s.units.size() == 5; }},
      {R"({"units":[{"slot":0,"level":0}],"slots":[0,-1,5,2]})", "slots[1]",
       [](auto& s) {
         return s.slots == std::vector<int>{0, 2};
       }},
  };
  for (const Case& c : cases) {
    GameHost host;  // with the shipped content's limits: 5 slots, hero levels 0 to 4, its upgrade tables
    DataBase::SetLimits(host.content().Limits());
    Store(host, "player_state", c.stored);
    const PlayerState& s = DataBase::PlayerState();
    EXPECT_TRUE(c.read(s)) << c.stored.substr(0, 80);
    ASSERT_EQ(host.Errors().size(), 1u) << c.stored.substr(0, 80);
    EXPECT_NE(host.Errors()[0].find(c.member), std::string::npos) << host.Errors()[0];
    EXPECT_LT(host.Errors()[0].size(), 2000u);
    EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.unreadable-1"), c.stored)
        << "the text is kept as it stood";
  }
}

TEST(DamagedSave, AnEmptyRecordBesideAGoodPreviousCopyGoesOnWithTheCopyAndKeepsIt) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("player_state", std::string(R"({"diamond":40})"));
  store.Save("player_state", std::string(R"({"diamond":41})"));
  // Unlike the empty text of a first start, this one has a previous copy beside it, so it is
  // reported as an error and the copy is used.
  Store(host, "player_state", "");  // a write that was lost
  EXPECT_EQ(DataBase::PlayerState().diamond, 40);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("is empty"), std::string::npos) << host.Errors()[0];
  DataBase::SavePlayerState(false);
  // The second save matters because each save may replace the previous copy with the file before
  // it. Only the diamond member is looked for, so the check holds both for the short text stored
  // above and for a full record.
  DataBase::SavePlayerState(false);
  EXPECT_NE(files::ReadText(host.DataDir() / "player_state.prev")->find(R"("diamond":40)"), std::string::npos)
      << "the copy is never replaced by the empty text";
}

TEST(DamagedSave, AMissingRecordBesideAGoodPreviousCopyGoesOnWithTheCopyAndNeverOverwritesIt) {
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link to nothing" : "no file");
    TestHost host;
    SaveStore& store = host.engine().saveStore();
    store.Save("player_state", std::string(R"({"diamond":40})"));
    store.Save("player_state", std::string(R"({"diamond":41})"));
    fs::remove(host.DataDir() / "player_state");
    if (link) fs::create_symlink(host.DataDir() / "nowhere", host.DataDir() / "player_state");
    EXPECT_EQ(DataBase::PlayerState().diamond, 40);
    ASSERT_EQ(host.Errors().size(), 1u);
    EXPECT_NE(host.Errors()[0].find("is missing"), std::string::npos) << host.Errors()[0];
    EXPECT_NE(host.Errors()[0].find("the previous copy"), std::string::npos) << host.Errors()[0];
    EXPECT_EQ(fs::is_symlink(host.DataDir() / "player_state.unreadable-1"), link) << "a link is kept as it stood";
    DataBase::PlayerState().diamond = 50;
    DataBase::SavePlayerState(false);
    DataBase::SavePlayerState(false);
    EXPECT_NE(files::ReadText(host.DataDir() / "player_state.prev")->find(R"("diamond":)"), std::string::npos);
    EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.prev")->find(R"("diamond":0)"), std::string::npos)
        << "no new record ever replaces the copy";
    host.Restart();
    EXPECT_EQ(DataBase::PlayerState().diamond, 50);
  }
}

TEST(DamagedSave, SomethingOtherThanAFileIsKeptAsideWithoutWaitingForIt) {
  for (bool pipeIsPrevious : {false, true}) {
    TestHost host;
    fs::create_directories(host.DataDir());
    // The previous copy is only read when the main record fails, so the main one is damaged here
    // to lead the load to the pipe.
    if (pipeIsPrevious) Store(host, "player_state", "{\"diamond\":4");
    fs::path pipe = host.DataDir() / (pipeIsPrevious ? "player_state.prev" : "player_state");
    // Opening a named pipe for reading normally waits until someone opens it for writing, so the
    // load has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(DataBase::PlayerState().diamond, 0);  // a pipe with no writer would block here
    ASSERT_EQ(host.Errors().size(), 1u);
    EXPECT_NE(host.Errors()[0].find("a new record"), std::string::npos) << host.Errors()[0];
    // Only a pipe in the place of the main record is described in the error line and moved aside
    // under the unreadable name.
    if (!pipeIsPrevious) {
      EXPECT_NE(host.Errors()[0].find("not a regular file"), std::string::npos) << host.Errors()[0];
      EXPECT_TRUE(fs::is_fifo(host.DataDir() / "player_state.unreadable-1"));
    }
    // The pipe must not stand in the way of later saves, whichever of the two places it took.
    DataBase::SavePlayerState(false);
    EXPECT_TRUE(host.engine().saveStore().KeyExists("player_state")) << "and progress is kept";
  }
}

TEST(ReadOnlyData, TheGamePlaysOnWithWhatWasReadAndSaysOnceThatProgressIsNotKept) {
  struct Case {
    const char* name;
    std::string stored;
    int diamond;  // what the game goes on with
    // A good record may be saved again as soon as the folder allows it. In the other two cases the
    // stored text could not be set aside, so saving stays off for the session rather than
    // overwrite it.
    const char* says;
  };
  const Case cases[] = {
      {"a good record", R"({"diamond":12})", 12, "progress will not be kept until a save succeeds"},
      {"a damaged record", "{\"diamond\":4", 7, "progress will not be kept in this session"},
      {"a record out of range", R"({"diamond":12,"LoseWave":-9})", 12, "progress will not be kept in this session"},
  };
  for (const Case& c : cases) {
    TestHost host;
    SaveStore& store = host.engine().saveStore();
    store.Save("player_state", std::string(R"({"diamond":7})"));
    // This second save makes 7 the previous copy, and Store then replaces the 8 with the case's
    // own text. That is why the damaged record goes on with 7.
    store.Save("player_state", std::string(R"({"diamond":8})"));
    Store(host, "player_state", c.stored);
    // Made only after the files are in place, since they could not be written afterwards.
    test::ReadOnlyFolder readOnly(host.DataDir());
    // Permission bits do not bind every user, root for one, and then the test would prove nothing.
    if (!readOnly.Holds()) GTEST_SKIP() << "this machine cannot make a folder read-only";
    EXPECT_EQ(DataBase::PlayerState().diamond, c.diamond) << c.name;
    for (int i = 0; i < 3; ++i) DataBase::SavePlayerState(false);
    int saying = 0;
    // Counts the lines with the expected wording. Together with the limit of one error in all,
    // this shows that three failed saves add no further lines.
    for (const std::string& e : host.Errors()) saying += e.find(c.says) != std::string::npos;
    EXPECT_EQ(saying, 1) << c.name;
    EXPECT_LE(host.Errors().size(), 1u) << c.name << ": said once, however often it saves";
    EXPECT_EQ(files::ReadText(host.DataDir() / "player_state"), c.stored) << c.name << ": nothing stored is lost";
  }
}

TEST(SaveFormat, NoNumberThatIsNotFiniteIsWritten) {
  PlayerState s;
  // JSON can express neither infinity nor NaN, so a finite number has to be written in their
  // place. Infinity becomes the largest float, and it must read back as exactly that value.
  s.money = std::numeric_limits<float>::infinity();
  s.Damage = std::numeric_limits<float>::quiet_NaN();
  std::string text = ToSaveText(s);
  EXPECT_EQ(text.find("null"), std::string::npos) << text;
  PlayerState back;
  json::Problems problems;
  ASSERT_TRUE(FromSaveText(text, back, problems));
  EXPECT_EQ(back.money, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace kg
