// The player record: the save format, the first load, the line-up rebuild, damaged saves.
#include <gtest/gtest.h>

#include <fstream>

#include "GameHost.h"
#include "platform/Files.h"
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

using test::GameHost;
using test::TestHost;

// Writes the file directly instead of through SaveStore, so the text may be anything, even
// damaged, and no previous copy is made. The record is loaded at the first DataBase::PlayerState()
// call, so a test must store its text before that.
void Store(TestHost& host, const std::string& key, const std::string& text) {
  files::WriteAtomic(host.DataDir() / key, text);
}

// Pins the exact text: names, order, number format and defaults, including the eleven ShopItems.
// Changing a member or its default changes the save format and has to be done here as well.
// indexWinGroup starts at -1 because the next wave is one past it, which makes the first wave 0.
TEST(SaveFormat, TheDefaultRecordIsWrittenWithEveryMemberInOrder) {
  PlayerState fresh;
  EXPECT_EQ(ToSaveText(fresh),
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
  // The product has no short decimal form, so the exact comparison below fails if the writer drops
  // digits that are needed to get the same float back.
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
  // Written with just the digits that identify the float, so 12.3f appears as 12.3 and not with
  // the long tail its value has as a double.
  EXPECT_NE(ToSaveText(s).find(R"("money":12.3,)"), std::string::npos) << "floats are written short";
}

TEST(FirstLoad, BuildsTheLineUpAndResumesAfterTheLastClearedWave) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no key
    std::vector<std::pair<int, int>> units;
    std::vector<int> slots;
    int indexGroup;
    const char* logLine;
  };
  // Missing units and missing slots are filled in separately: stored units stay when only the
  // slots are absent, and slot 0 is added. The log line gives the counts found before that, units
  // first. The stored indexGroup is not used: with indexWinGroup 3 the run resumes at 3 + 1 = 4,
  // not at 7.
  const Case cases[] = {
      {"nothing stored", nullptr, {{0, 0}}, {0}, 0, "ResetAfterLose 0   0"},
      {"empty text", "", {{0, 0}}, {0}, 0, "ResetAfterLose 0   0"},
      {"units, no slots", R"({"units":[{"slot":0,"level":1},{"slot":1,"level":0}]})", {{0, 1}, {1, 0}}, {0}, 0,
       "ResetAfterLose 2   0"},
      {"units and slots", R"({"units":[{"slot":1,"level":2}],"slots":[1,3]})", {{1, 2}}, {1, 3}, 0, "ResetAfterLose 1   2"},
      {"stored wave counters", R"({"indexGroup":7,"indexWinGroup":3})", {{0, 0}}, {0}, 4, "ResetAfterLose 0   0"},
  };
  for (const Case& c : cases) {
    TestHost host;
    if (c.stored) Store(host, "player_state", c.stored);
    // This first access on a fresh host does the loading and the rebuild, so the text has to be
    // stored by then and each case needs a host of its own.
    PlayerState& s = DataBase::PlayerState();
    std::vector<std::pair<int, int>> units;
    for (auto& u : s.units) units.emplace_back(u->slot, u->level);
    EXPECT_EQ(units, c.units) << c.name;
    EXPECT_EQ(s.slots, c.slots) << c.name;
    EXPECT_EQ(s.indexGroup, c.indexGroup) << c.name;
    EXPECT_EQ(host.Lines(), std::vector<std::string>{c.logLine}) << c.name;
    EXPECT_TRUE(host.Errors().empty()) << c.name;
  }
}

TEST(LineUp, TheRebuildAppliesThePermanentUpgradesWhenAControllerExists) {
  TestHost host;
  PlayerState& s = DataBase::PlayerState();
  // The access above has already built a line-up without a controller. Lists that are not empty
  // are kept, so they are cleared for the rebuild to fill.
  s.units.clear();
  s.slots.clear();
  // The upgrades stand in the opposite order to a fresh record's, so their levels must be found by
  // type and not by position. Level 2 makes 1 + 2 slots and level 1 makes 1 + 1 heroes.
  s.upgrades = {{UpgradeType::addOpenSlot, 2}, {UpgradeType::addStartUnit, 1}};
  GameManager* game = GameObject::Create("gm")->AddComponent<GameManager>();
  ASSERT_TRUE(GameManager::instance);
  (void)game;
  DataBase::ResetAfterLose();
  EXPECT_EQ(s.slots, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(s.units.size(), 2u);
  EXPECT_EQ(s.units[1]->slot, 1);
  EXPECT_EQ(s.units[1]->level, 0);
}

TEST(Save, TheTemporaryKeyLeavesTheMainSaveAlone) {
  TestHost host;
  DataBase::PlayerState().diamond = 9;
  // True selects the temporary key; the main key must not even come into being through it.
  DataBase::SavePlayerState(true);
  EXPECT_TRUE(host.engine().saveStore().KeyExists("player_state_t"));
  EXPECT_FALSE(host.engine().saveStore().KeyExists("player_state"));
}

TEST(DamagedSave, UnreadableTextIsKeptAsideAndThePreviousCopyIsUsed) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("player_state", std::string(R"({"diamond":40})"));
  store.Save("player_state", std::string(R"({"diamond":41})"));  // 40 becomes the previous copy
  // Goes round SaveStore on purpose: a third Save would move 41 into the previous copy, whereas
  // this leaves 40 there.
  Store(host, "player_state", "{\"diamond\":4");                 // then the file is damaged
  EXPECT_EQ(DataBase::PlayerState().diamond, 40);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("could not be read"), std::string::npos);
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.unreadable-1"), "{\"diamond\":4");
  // A save normally turns the text it replaces into the previous copy, as the second Save above
  // did, so the first save after a recovery is the moment when the good copy could be lost.
  DataBase::SavePlayerState(false);
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.prev"), R"({"diamond":40})")
      << "the good previous copy is not overwritten by the damaged text";
}

TEST(DamagedSave, WithoutAPreviousCopyANewRecordStartsAndTheTextIsKept) {
  TestHost host;
  Store(host, "player_state", "not json");
  EXPECT_EQ(DataBase::PlayerState().diamond, 0);
  // Falling back to a new record is still reported, once, and the game goes on with the defaults.
  EXPECT_EQ(host.Errors().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(host.DataDir() / "player_state.unreadable-1"));
}

TEST(DamagedSave, WrongTypesAndUnknownMembersKeepTheirDefaultsWithOneErrorLine) {
  TestHost host;
  Store(host, "player_state", R"({"money":"lots","diamond":7,"colour":"red","units":[5,{"slot":1,"level":true}]})");
  PlayerState& s = DataBase::PlayerState();
  EXPECT_EQ(s.money, 0.f);
  EXPECT_EQ(s.diamond, 7);
  ASSERT_EQ(s.units.size(), 1u) << "a stray value in a list is left out";
  EXPECT_EQ(s.units[0]->slot, 1);
  EXPECT_EQ(s.units[0]->level, 0);
  ASSERT_EQ(host.Errors().size(), 1u);
  // Problems are named by their position in the stored text: the unit that ends up as units[0] is
  // units[1] there, because the stray 5 before it was left out. All four share the one error line.
  for (const char* member : {"money", "colour", "units[0]", "units[1].level"})
    EXPECT_NE(host.Errors()[0].find(member), std::string::npos) << member;
}

}  // namespace
}  // namespace kg
