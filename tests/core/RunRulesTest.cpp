// The record's arithmetic on a plain record, with no scene: a loss, the currencies' bounds, the
// line-up's rebuild and edits, merging, the kinds of game start, the getters that must not write, and
// the timed bonuses' factors.
#include <gtest/gtest.h>

#include <limits>

#include "core/GameRun.h"
#include "core/RunRules.h"

namespace kg {
namespace {

using namespace RunRules;

// Flattens the heroes to (slot, level) pairs in stored order, so that one EXPECT_EQ checks slots,
// levels and order together. The suites named LineUp below do not clash with it, because gtest
// joins the suite and test names into one class name.
std::vector<std::pair<int, int>> LineUp(const PlayerState& s) {
  std::vector<std::pair<int, int>> out;
  for (const auto& u : s.units) out.emplace_back(u->slot, u->level);
  return out;
}

TEST(Loss, TakesTheRunBackInOneCall) {
  struct Case {
    int winGroup, art, wantWinGroup, wantGroup, wantArt;
  };
  // Waves are wound back by 3 and the art index by 2. From 10 and 7: the last cleared wave is 10 -
  // 3 = 7, the next one 8, the art 7 - 2 = 5. From 1 and 1 the sums would be -2 and -1, and are
  // held at -1 and 0; -1 stands for no wave cleared, which makes wave 0 the next.
  const Case cases[] = {
      {1, 1, -1, 0, 0},   // both wound back to nothing, not below
      {10, 7, 7, 8, 5},   // three waves and two tiles back
      {-1, 0, -1, 0, 0},  // a loss before any wave was cleared
  };
  for (const Case& c : cases) {
    PlayerState s;
    s.money = 120.5f;
    s.diamond = 3;
    s.indexWinGroup = c.winGroup;
    // Set apart from every expected value (14 against 8 in the second case), so the check below
    // passes only if the loss itself writes the next wave.
    s.indexGroup = c.winGroup + 4;
    s.indexArt = c.art;
    s.Improvements = 6;
    s.SpeedAttack = s.Damage = s.Health = s.Income = s.DistanceAttack = 2.5f;
    AddUnit(s, 0, 2);
    OpenSlot(s, 0);
    s.upgrades = {{UpgradeType::addMoney, 2}};

    ApplyLoss(s, {.waveResetLose = 3, .waveResetIndexArt = 2});

    EXPECT_EQ(s.indexWinGroup, c.wantWinGroup) << c.winGroup;
    EXPECT_EQ(s.indexGroup, c.wantGroup) << c.winGroup;
    EXPECT_EQ(s.LoseWave, c.wantGroup) << "the new next wave";
    EXPECT_EQ(s.indexArt, c.wantArt) << c.art;
    EXPECT_TRUE(s.IsLose);
    EXPECT_EQ(s.money, 0.f);
    EXPECT_EQ(s.diamond, 8) << "every loss pays 5 diamonds";
    EXPECT_TRUE(s.units.empty());
    EXPECT_TRUE(s.slots.empty());
    EXPECT_EQ(s.Improvements, 0);
    for (float m : {s.SpeedAttack, s.Damage, s.Health, s.Income, s.DistanceAttack}) EXPECT_EQ(m, 1.f);
    EXPECT_EQ(s.upgrades.size(), 1u) << "bought upgrades outlive a loss";
    EXPECT_EQ(s.upgrades[0].level, 2);
  }
}

// A timed bonus gives its factor only while its time is above 0; the speed bonus scales the time
// between shots by its value itself.
TEST(TimedBonuses, GiveTheirFactorOnlyWhileTheirTimeIsAboveZero) {
  struct Case {
    float value, time, factor, shotTime;
  };
  // A value is a percentage: 50 gives the factor 50 / 100 + 1 = 1.5, but the shot time factor 50 /
  // 100 = 0.5, so there a smaller value means faster shots. With the time at 0 or below, both fall
  // back to 1.
  for (const Case& c : {Case{50, 3, 1.5f, 0.5f}, Case{50, 0, 1, 1}, Case{50, -2, 1, 1}, Case{20, 0.01f, 1.2f, 0.2f}}) {
    GameRun run;
    run.ValueBonusDamage = run.ValueBonusIncome = run.ValueBonusRange = run.ValueBonusSpeed = c.value;
    run.TimeBonusDamage = run.TimeBonusIncome = run.TimeBonusRange = run.TimeBonusSpeed = c.time;
    EXPECT_EQ(run.DamageFactor(), c.factor) << c.value << " " << c.time;
    EXPECT_EQ(run.RangeFactor(), c.factor);
    EXPECT_EQ(run.SpeedFactor(), c.factor);
    EXPECT_EQ(run.IncomeFactor<double>(), c.time > 0 ? c.value / 100.0 + 1.0 : 1.0) << "coins are in double";
    EXPECT_EQ(run.ShotTimeFactor(), c.shotTime);
  }
  GameRun run;
  run.TimeBonusShield = 0.5f;
  // 0.5 - 0.5 is exactly 0 in floating point, so this lands on the boundary, where the shield must
  // already be off.
  run.CountDown(0.5f);
  EXPECT_FALSE(run.IsShielded()) << "0 left is over";
  run.CountDown(1);
  EXPECT_EQ(run.TimeBonusShield, -1.f) << "nothing clamps the times";
}

TEST(Currencies, StayWithinTheirBounds) {
  PlayerState s;
  s.Income = 2;
  // The amount is multiplied by the record's Income: 3 * 2 = 6. The optional last factor comes on
  // top, so the next call adds 1 * 2 * 1.5 = 3.
  Earn(s, 3);
  EXPECT_EQ(s.money, 6.f);
  Earn(s, 1, 1.5);  // an income bonus of 50 %
  EXPECT_EQ(s.money, 9.f);
  Pay(s, 4);
  EXPECT_EQ(s.money, 5.f);
  Pay(s, 100);
  EXPECT_EQ(s.money, 0.f) << "coins stop at 0";
  s.money = std::numeric_limits<float>::max();
  Earn(s, 1e30f);
  EXPECT_EQ(s.money, std::numeric_limits<float>::max()) << "saturated, never infinite";

  AddDiamonds(s, 5);
  AddDiamonds(s, -7);
  EXPECT_EQ(s.diamond, 0);
  // One more diamond on top of this would overflow a plain int sum, which is undefined in C++; the
  // count has to stay at the maximum instead.
  AddDiamonds(s, std::numeric_limits<int>::max());
  AddDiamonds(s, 1);
  EXPECT_EQ(s.diamond, std::numeric_limits<int>::max());
}

TEST(LineUp, RebuildsOnlyWhatTheRecordLacks) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> units;
    std::vector<int> slots;
    int openSlots, startUnits;
    std::vector<std::pair<int, int>> wantUnits;
    std::vector<int> wantSlots;
  };
  // An empty record gets slot 0 plus one slot for each of openSlots, and a level 0 hero plus one
  // for each of startUnits, placed from slot 0 up. A record that has heroes keeps them as they
  // are, and if its slots are missing it gets slot 0 alone, whatever the upgrades say.
  const Case cases[] = {
      {"empty, no upgrades", {}, {}, 0, 0, {{0, 0}}, {0}},
      {"empty, upgrades", {}, {}, 2, 1, {{0, 0}, {1, 0}}, {0, 1, 2}},
      {"heroes but no slots", {{3, 1}, {4, 0}}, {}, 2, 1, {{3, 1}, {4, 0}}, {0}},
      {"heroes and slots", {{1, 2}}, {1, 3}, 2, 1, {{1, 2}}, {1, 3}},
  };
  for (const Case& c : cases) {
    PlayerState s;
    for (auto [slot, level] : c.units) AddUnit(s, slot, level);
    s.slots = c.slots;
    RebuildLineUp(s, c.openSlots, c.startUnits);
    EXPECT_EQ(LineUp(s), c.wantUnits) << c.name;
    EXPECT_EQ(s.slots, c.wantSlots) << c.name;
  }
}

TEST(LineUp, EditsTouchTheFirstMatchOnly) {
  PlayerState s;
  s.slots = {0, 2, 2, 1, 0};
  // The result lists the repeats in the order they were met, the second 2 and then the last 0,
  // while the first of each number keeps its place.
  EXPECT_EQ(DropRepeatedSlots(s), (std::vector<int>{2, 0}));
  EXPECT_EQ(s.slots, (std::vector<int>{0, 2, 1}));

  AddUnit(s, 2, 0);
  auto kept = AddUnit(s, 1, 1);
  AddUnit(s, 2, 3);
  // Closing a slot also takes the first hero standing on it: the level 0 one goes, and the level 3
  // one on the same slot stays.
  CloseSlot(s, 2);
  EXPECT_EQ(s.slots, (std::vector<int>{0, 1}));
  EXPECT_EQ(LineUp(s), (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}}));
  RemoveUnit(s, kept);
  EXPECT_EQ(LineUp(s), (std::vector<std::pair<int, int>>{{2, 3}}));
  RemoveUnit(s, 7);  // nothing stands there
  EXPECT_EQ(s.units.size(), 1u);
}

TEST(Merging, PicksTheLowestSharedLevel) {
  struct Case {
    std::vector<int> levels;
    int mergeLevel;
    bool canMerge;
    std::optional<std::pair<size_t, size_t>> pair;
  };
  // A merge level of 0 can also mean that no two heroes share a level, so it does not prove there
  // is a pair. In {2, 1, 2, 1} the level 2 pair is complete first, yet the lower level 1 wins, at
  // positions 1 and 3. The last row shows that a pair alone does not allow a merge: CanMerge must
  // agree.
  const Case cases[] = {
      {{}, 0, false, std::nullopt},
      {{0, 1, 2}, 0, false, std::nullopt},
      {{2, 1, 2, 1}, 1, true, std::pair<size_t, size_t>{1, 3}},
      {{3, 0, 3}, 3, false, std::pair<size_t, size_t>{0, 2}},  // priced, but level 3 does not merge
  };
  for (const Case& c : cases) {
    PlayerState s;
    int slot = 0;
    for (int level : c.levels) AddUnit(s, slot++, level);
    EXPECT_EQ(MergeLevel(s), c.mergeLevel) << ::testing::PrintToString(c.levels);
    EXPECT_EQ(CanMerge(s), c.canMerge) << ::testing::PrintToString(c.levels);
    EXPECT_EQ(MergePair(s), c.pair) << ::testing::PrintToString(c.levels);
  }
}

TEST(GameStarts, TheFirstEverThenAReturnThenRestarts) {
  PlayerState s;
  s.IsNewGame = true;
  // The call uses up IsNewGame, which is why the next one counts as a restart. isFirstGame stays
  // behind in the record, so a later app start is told apart from the first.
  EXPECT_EQ(BeginGame(s), GameStart::firstEver);
  EXPECT_TRUE(s.isFirstGame);
  EXPECT_FALSE(s.IsNewGame);
  EXPECT_EQ(BeginGame(s), GameStart::again);
  s.IsNewGame = true;  // the app started again
  EXPECT_EQ(BeginGame(s), GameStart::returning);
  EXPECT_EQ(BeginGame(s), GameStart::again);
}

TEST(Upgrades, ReadingALevelNeverAddsAnEntryRaisingOneDoes) {
  PlayerState s;
  EXPECT_EQ(UpgradeLevel(s, UpgradeType::addMoney), 0);
  EXPECT_TRUE(s.upgrades.empty());
  // UpgradeRecord adds the missing entry and gives access to the stored one, so the level set here
  // is what UpgradeLevel reads below.
  UpgradeRecord(s, UpgradeType::addOpenSlot).level = 2;
  UpgradeRecord(s, UpgradeType::addStartUnit);
  EXPECT_EQ(UpgradeLevel(s, UpgradeType::addOpenSlot), 2);
  // An ASSERT, since the next line reads index 1 and must not run on a shorter list.
  ASSERT_EQ(s.upgrades.size(), 2u);
  EXPECT_EQ(s.upgrades[1].type, UpgradeType::addStartUnit);
  EXPECT_EQ(RaiseUpgrade(s, UpgradeType::addOpenSlot), 3);
  EXPECT_EQ(RaiseUpgrade(s, UpgradeType::addMoney), 1) << "an upgrade the record lacked starts from 0";
  EXPECT_EQ(s.upgrades.size(), 3u);
}

TEST(Cards, MultiplyTheRunMultiplierTheyNameWithinBounds) {
  PlayerState s;
  MultiplyRun(s, CardType::damage, 1.5f);
  MultiplyRun(s, CardType::addMaxHealth, 2.f);
  MultiplyRun(s, CardType::money, 9.f);  // not a multiplier card
  EXPECT_EQ(s.Damage, 1.5f);
  EXPECT_EQ(s.Health, 2.f);
  EXPECT_EQ(s.Income, 1.f);
  // Unbounded, the product would pass the largest float (about 3.4e38) at the 39th step and become
  // infinite; the bound has to hold on the way as well as at the end.
  for (int i = 0; i < 100; ++i) MultiplyRun(s, CardType::income, 10.f);
  EXPECT_EQ(s.Income, RecordLimits::kMaxMultiplier);
}

}  // namespace
}  // namespace kg
