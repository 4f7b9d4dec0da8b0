// Coins, diamonds and build costs, and the permanent upgrades' bookkeeping, on the real level scene:
// income arithmetic, the price tables, availability rules, and buying levels with diamonds.
#include <gtest/gtest.h>

#include <limits>

#include "GameHost.h"
#include "battle/PlaceManager.h"
#include "core/DataBase.h"
#include "progress/Battlefield.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::GameHost;

// Starts the real game for each test and gives short access to its controller and record. Each
// test builds its own, so changes to prices, levels or money stay within that test.
struct Level : GameHost {
  Level() {
    Boot();
    // By the second frame the level scene is up, so `GameManager::instance`, used by `game()`, can
    // be reached.
    Tick(2);
  }
  GameManager& game() { return *GameManager::instance; }
  PlayerState& state() { return DataBase::PlayerState(); }
  // Replaces the record's units with one per level, in slots 0, 1, 2 and so on: {2, 1, 2} puts
  // level 1 in slot 1. Only the record's unit list changes here; its `slots` stay as they were.
  void SetUnits(std::initializer_list<int> levels) {
    state().units.clear();
    int slot = 0;
    for (int level : levels) state().units.push_back(std::make_shared<UnitItem>(UnitItem{slot++, level}));
  }
};

TEST(Currency, IncomeBonusAndClampsAtZero) {
  Level l;
  struct Case {
    float income, bonusValue, bonusTime, gain;
  };
  // The bonus is a percentage on top of the income factor, and counts only while its time is above
  // zero: 1 * 1.5 * 1.2 = 1.8, but 1.5 with no time left. A negative time counts as run out, so
  // the 50 percent in the last case adds nothing.
  for (const Case& c : {Case{1.5f, 20, 3, 1.8f}, Case{1.5f, 20, 0, 1.5f}, Case{1, 50, -1, 1}}) {
    l.state().money = 0;
    l.state().Income = c.income;
    l.game().ValueBonusIncome = c.bonusValue;
    l.game().TimeBonusIncome = c.bonusTime;
    l.game().AddMoney(1);
    EXPECT_FLOAT_EQ(l.state().money, c.gain) << c.income << " " << c.bonusTime;
  }
  int raised = 0;
  // Registered after the loop, so the one call counted below comes from `RemoveMoney` and not from
  // the `AddMoney` calls above.
  GameManager::OnCoinsChanged.AddListener(l.game().gameObject(), [&] { ++raised; });
  l.state().money = 20.5f;
  // 20.5 - 30 would leave -9.5; the balance stops at 0 and the listeners are still told.
  l.game().RemoveMoney(30);
  EXPECT_EQ(l.state().money, 0.f);
  EXPECT_EQ(raised, 1);
  l.state().diamond = 5;
  l.game().AddDiamond(-7);
  EXPECT_EQ(l.state().diamond, 0);
}

TEST(Currency, SaturatesInsteadOfOverflowing) {
  Level l;
  const float most = std::numeric_limits<float>::max();
  // The product alone, the largest float times 1e6, is already infinite, so a limit on the sum
  // must cope with an infinite gain too.
  l.state().money = most / 2;
  l.state().Income = 1e6f;
  l.game().AddMoney(most);
  EXPECT_EQ(l.state().money, most) << "never infinite";
  l.state().diamond = std::numeric_limits<int>::max() - 2;
  // Three more than an int can hold; a plain signed addition would be undefined behaviour.
  l.game().AddDiamond(5);
  EXPECT_EQ(l.state().diamond, std::numeric_limits<int>::max());
  // The largest and the smallest int add up to -1, which the lower limit turns into 0.
  l.game().AddDiamond(std::numeric_limits<int>::min());
  EXPECT_EQ(l.state().diamond, 0);
}

TEST(BuildCosts, PricesFollowTheVesselTheRecordAndTheTables) {
  Level l;
  const auto& merge = l.game().mergeCost;
  const auto& slots = l.game().slotsCost;
  ASSERT_EQ(slots.size(), 6u) << "five slots and the FULL entry";
  EXPECT_EQ(slots.back(), 1000);

  EXPECT_EQ(l.game().GetCost(ButtonControlType::addHero), 5);
  EXPECT_EQ(PlaceManager::instance->players.size(), 1u);

  struct MergeCase {
    std::initializer_list<int> levels;
    int levelMerge;
    bool isMerge;
  };
  // With several pairs the lowest paired level wins: {1, 0, 1, 0} gives 0. Without a pair the
  // level is 0 as well, so only `IsMerge` tells the two apart. A pair of level 3 is found and
  // priced but cannot be merged.
  for (const MergeCase& c : {MergeCase{{1, 0, 1, 0}, 0, true}, MergeCase{{3, 3}, 3, false},
                             MergeCase{{0, 1, 2, 3}, 0, false}, MergeCase{{2, 1, 2}, 2, true}}) {
    l.SetUnits(c.levels);
    EXPECT_EQ(l.game().GetLevelMerge(), c.levelMerge);
    EXPECT_EQ(l.game().IsMerge(), c.isMerge);
    EXPECT_EQ(l.game().GetCost(ButtonControlType::merge), merge[static_cast<size_t>(c.levelMerge)]);
  }

  int unlocked = PlaceManager::instance->GetUnlockPlace();
  // The number of unlocked slots is the index of the next price; with all five open it reaches the
  // last entry, 1000.
  EXPECT_EQ(l.game().GetCost(ButtonControlType::addSlot), slots[static_cast<size_t>(unlocked)]);
  while (l.game().IsAddSlot()) PlaceManager::instance->AddSlot();
  EXPECT_EQ(PlaceManager::instance->GetUnlockPlace(), PlaceManager::instance->PlacesCount());
  EXPECT_EQ(l.game().GetCost(ButtonControlType::addSlot), 1000);

  EXPECT_THROW(l.game().GetCost(static_cast<ButtonControlType>(3)), std::out_of_range);
  EXPECT_THROW(l.game().IsAvailableUpdate(static_cast<ButtonControlType>(-1)), std::out_of_range);
  EXPECT_THROW(l.game().BuyUpgrade(static_cast<ButtonControlType>(7)), std::out_of_range);
}

TEST(BuildCosts, AMergeUnderWayBlocksHeroesAndMergesButNotSlots) {
  Level l;
  l.game().IsBlockMerge = true;
  // A pair that could otherwise merge, so the refusal below comes from the block and not from a
  // lack of partners.
  l.SetUnits({0, 0});
  EXPECT_FALSE(l.game().IsAvailableUpdate(ButtonControlType::addHero));
  EXPECT_FALSE(l.game().IsAvailableUpdate(ButtonControlType::merge));
  EXPECT_TRUE(l.game().IsAvailableUpdate(ButtonControlType::addSlot));
}

// The controller reaches the battle only through its Battlefield: a stand-in battle with one free slot
// prices, offers and places a hero exactly as it answers, and a controller without one says so.
struct StandInBattle final : Component, Battlefield {
  int heroes = 3, placed = 0;
  bool freeSlot = true;
  void StartGame() override {}
  void StartLose() override {}
  Vector3 AddPlayer(int level) override {
    // One sum checks both the number of calls and the level: only a single level-0 hero gives 1,
    // while another level adds 100.
    placed += level == 0 ? 1 : 100;
    freeSlot = false;
    return {1, 2, 3};
  }
  bool HasFreeSlot() const override { return freeSlot; }
  void AddSlot() override {}
  void Merge() override {}
  void AddPlayerHealth(float, bool) override {}
  // One fewer than `PlacesCount`, so a slot is still for sale.
  int GetUnlockPlace() const override { return 4; }
  int PlacesCount() const override { return 5; }
  int HeroesOnVessel() const override { return heroes; }
  // Differs from `HeroesOnVessel` on purpose: the hero price of 15 for three heroes must come from
  // the vessel's count, not from this one.
  int HeroesInRegistry() const override { return 0; }
  void Lose() override {}
};

TEST(BuildCosts, TheControllerAsksItsBattlefieldAlone) {
  test::TestHost host;
  GameObject* o = GameObject::Create("GameManager");
  auto* game = o->AddComponent<GameManager>();
  EXPECT_THROW(game->GetCost(ButtonControlType::addHero), MissingReference) << "no battle handed over";
  auto* battle = o->AddComponent<StandInBattle>();
  game->battlefield = battle->RefTo<Battlefield>(battle);
  game->createEffect = Template("effect", [] { return GameObject::Create("effect"); });
  EXPECT_EQ(game->GetCost(ButtonControlType::addHero), 15);
  EXPECT_TRUE(game->IsAvailableUpdate(ButtonControlType::addHero));
  game->BuyUpgrade(ButtonControlType::addHero);
  EXPECT_EQ(battle->placed, 1) << "one level-0 hero";
  EXPECT_FALSE(game->IsAvailableUpdate(ButtonControlType::addHero)) << "its slot is taken";
  EXPECT_TRUE(game->IsAvailableUpdate(ButtonControlType::addSlot));
}

TEST(Upgrades, LevelsPricesAndTheFreeOpenSlotLevel) {
  Level l;
  GameManager& g = l.game();
  // Entry n is the price of reaching level n, and the last index is the highest level.
  // `addStartUnit` thus costs 10, then 25, and ends at level 2.
  g.upgrades = {{UpgradeType::addStartUnit, {{0}, {10}, {25}}},
                {UpgradeType::addOpenSlot, {{0}, {10}}},
                {UpgradeType::addMoney, {{0}}}};
  // Exactly the first price: having just enough is enough.
  l.state().diamond = 10;
  EXPECT_TRUE(g.IsUpgradeHero(UpgradeType::addStartUnit));
  EXPECT_FALSE(g.IsUpgradeHero(UpgradeType::addMoney)) << "a single-entry row starts at its highest level";
  EXPECT_TRUE(g.IsUpgradeMaxHero(UpgradeType::addMoney));

  g.BuyUpgradeHero(UpgradeType::addStartUnit);
  EXPECT_EQ(g.GetUpgradeLevel(UpgradeType::addStartUnit), 1);
  EXPECT_EQ(g.GetUpgradeLevel(UpgradeType::addOpenSlot), 1) << "free, so the extra starting hero has a slot";
  EXPECT_EQ(l.state().diamond, 0) << "one price paid";
  EXPECT_TRUE(UiScript::instance->UpdateInformer->ActiveSelf());
  EXPECT_FALSE(g.IsUpgradeHero(UpgradeType::addStartUnit)) << "25 needed";
  EXPECT_FALSE(g.IsUpgradeMaxHero(UpgradeType::addStartUnit));
  EXPECT_TRUE(g.IsUpgradeMaxHero(UpgradeType::addOpenSlot));

  // A second addStartUnit lifts addOpenSlot past its row: never buyable, and the line-up lists a slot
  // index that no slot has.
  l.state().diamond = 100;
  g.BuyUpgradeHero(UpgradeType::addStartUnit);
  EXPECT_EQ(g.GetUpgradeLevel(UpgradeType::addOpenSlot), 2);
  EXPECT_FALSE(g.IsUpgradeHero(UpgradeType::addOpenSlot));
  EXPECT_TRUE(g.IsUpgradeMaxHero(UpgradeType::addStartUnit));
  // Level 2 lies beyond the row's last index, 1, so the highest-level check must hold for anything
  // at or above it, not just for an equal level.
  EXPECT_TRUE(g.IsUpgradeMaxHero(UpgradeType::addOpenSlot));

  // The next run's line-up honours the bought levels.
  g.Lose();
  l.Tick(2);
  // Emptied so that what is checked below comes from `ResetAfterLose` alone. Level 2 of both
  // upgrades gives three slots and three heroes, one more than the level.
  l.state().units.clear();
  l.state().slots.clear();
  DataBase::ResetAfterLose();
  EXPECT_EQ(l.state().slots, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(l.state().units.size(), 3u);
  EXPECT_EQ(l.state().units[2]->slot, 2);
}

TEST(Upgrades, AFreshRecordGetsAllThreeLevelsBeforeTheFirstFrameInOrder) {
  Level l;
  const auto& u = l.state().upgrades;
  // Stops the test on a wrong size, since the lines below index the list directly.
  ASSERT_EQ(u.size(), 3u);
  EXPECT_EQ(u[0].type, UpgradeType::addStartUnit);
  EXPECT_EQ(u[1].type, UpgradeType::addOpenSlot);
  EXPECT_EQ(u[2].type, UpgradeType::addMoney);
  for (const auto& r : u) EXPECT_EQ(r.level, 0);
}

}  // namespace
}  // namespace kg
