// Bonus cards: the draw's rejection rules and what each kind of card does.
#include <gtest/gtest.h>

#include <set>

#include "battle/BattleHost.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

using test::BattleHost;
using test::Unit;

// Each test starts a battle, takes GameManager::instance after host.Start, and hands cards built
// by Card straight to ApplyBonus or lets GetRandomCards choose among them. Effects are read where
// they land: lasting multipliers and units in the PlayerState, health in PlaceManager's heroes,
// timed bonuses in GameManager's own fields. FarAway supplies a wave with speed 0, so the enemy
// does not advance while a test lets time pass.
WaveSpec FarAway() {
  WaveSpec w;
  w.speed = 0;
  w.rows = {{"walker", 1, 300, 3}};
  return w;
}

// The defaults let a test name only what its card uses: value is mostly a percentage, time is in
// seconds, and ext is the level of an added hero.
CardInfo Card(CardType type, float value = 0, float time = 0, int ext = 0) { return {type, value, time, "", "", ext}; }

TEST(CardDraw, OffersThreeDifferentEligibleCards) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0}; }, {FarAway()});
  GameManager& g = *GameManager::instance;
  g.cards = {Card(CardType::damage),  Card(CardType::income),    Card(CardType::money),
             Card(CardType::addHero), Card(CardType::freeMerge), Card(CardType::freeCell)};
  std::set<CardType> seen;
  // The draw is random, so it is repeated until a card missing from all the results can be taken
  // as rejected and not just unlucky.
  for (int i = 0; i < 200; ++i) {
    auto three = g.GetRandomCards();
    // The set holds addresses, so it checks that no card entry is offered twice in one draw.
    ASSERT_EQ(std::set<const CardInfo*>(three.begin(), three.end()).size(), 3u);
    for (auto* c : three) seen.insert(c->type);
  }
  EXPECT_FALSE(seen.count(CardType::addHero)) << "no free unlocked slot";
  EXPECT_FALSE(seen.count(CardType::freeMerge)) << "no pair to merge";
  EXPECT_TRUE(seen.count(CardType::freeCell));
  for (int i = 0; i < 4; ++i) PlaceManager::instance->AddSlot();
  // With the new slots there is now room for a hero, which leaves the merge as the only reason to
  // refuse addHero.
  g.IsBlockMerge = true;
  seen.clear();
  for (int i = 0; i < 200; ++i)
    for (auto* c : g.GetRandomCards()) seen.insert(c->type);
  EXPECT_FALSE(seen.count(CardType::freeCell)) << "every slot is unlocked";
  EXPECT_FALSE(seen.count(CardType::addHero)) << "a merge is under way";
}

TEST(CardEffects, MultipliersCompoundAndTimedBonusesReplace) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.Damage = 1.2f, s.Income = 2; }, {FarAway()});
  GameManager& g = *GameManager::instance;
  PlayerState& s = DataBase::PlayerState();
  // A card of 25 multiplies by 1.25, so 1.2 becomes 1.5; it does not add 0.25.
  g.ApplyBonus(Card(CardType::damage, 25));
  EXPECT_FLOAT_EQ(s.Damage, 1.5f);
  float before = s.money;
  // The amount on the card is multiplied by Income, so 100 pays 200 here.
  g.ApplyBonus(Card(CardType::money, 100));
  EXPECT_FLOAT_EQ(s.money - before, 200.f);
  g.ApplyBonus(Card(CardType::bonusIncome, 20, 30));
  host.Seconds(10);
  // The second card arrives with 20 seconds of the first left. Value and time are both
  // overwritten: 50, not 70, and 30 seconds, not 50.
  g.ApplyBonus(Card(CardType::bonusIncome, 50, 30));
  EXPECT_FLOAT_EQ(g.ValueBonusIncome, 50);
  EXPECT_FLOAT_EQ(g.TimeBonusIncome, 30);
  for (auto [type, target] : {std::pair{CardType::speedAttack, &s.SpeedAttack},
                              {CardType::distanceAttack, &s.DistanceAttack},
                              {CardType::income, &s.Income}}) {
    // The pointer leads into the live state, so the old value is copied before the card changes
    // it.
    float was = *target;
    g.ApplyBonus(Card(type, 10));
    EXPECT_FLOAT_EQ(*target, was * 1.1f);
  }
  g.ApplyBonus(Card(CardType::bonusDamage, 40, 5));
  g.ApplyBonus(Card(CardType::bonusAttackRange, 30, 6));
  g.ApplyBonus(Card(CardType::bonusAttackSpeed, 50, 7));
  EXPECT_EQ(std::tuple(g.ValueBonusDamage, g.TimeBonusDamage, g.ValueBonusRange, g.TimeBonusRange, g.ValueBonusSpeed,
                       g.TimeBonusSpeed),
            std::tuple(40.f, 5.f, 30.f, 6.f, 50.f, 7.f));
  EXPECT_TRUE(host.Logged("Apply bonus = income"));
}

TEST(CardEffects, MultipliersStopAtTheirLimitsHoweverManyCardsCompound) {
  BattleHost host;
  host.Start([](PlayerState&) {}, {FarAway()});
  GameManager& g = *GameManager::instance;
  PlayerState& s = DataBase::PlayerState();
  // A thousand factors of 1.5 would run far past the largest float, so the limit must also hold
  // against overflow.
  for (int i = 0; i < 1000; ++i) g.ApplyBonus(Card(CardType::damage, 50));
  EXPECT_EQ(s.Damage, RecordLimits::kMaxMultiplier);
  // Each card leaves one hundredth of the value, which without a lower limit would soon sink to 0.
  for (int i = 0; i < 1000; ++i) g.ApplyBonus(Card(CardType::speedAttack, -99));
  EXPECT_EQ(s.SpeedAttack, RecordLimits::kMinMultiplier) << "never 0: the shot interval is divided by it";
}

TEST(CardEffects, HealthCardsHealAndInstantCardsActOnTheVessel) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0, 1}, s.units = {Unit(0, 0), Unit(1, 0)}; }, {FarAway()});
  GameManager& g = *GameManager::instance;
  host.Tick();
  auto& heroes = PlaceManager::instance->players;
  heroes[0]->health = 40;
  heroes[1]->health = 80;
  // The heal is 50 points, capped at 100: 40 becomes 90, while 80 stops at 100 instead of 130.
  g.ApplyBonus(Card(CardType::addHealth, 50));
  EXPECT_FLOAT_EQ(heroes[0]->health, 90);
  EXPECT_FLOAT_EQ(heroes[1]->health, 100);
  EXPECT_FLOAT_EQ(DataBase::PlayerState().Health, 1.5f);
  // This third slot is what gives the addHero card below a place to put its hero.
  g.ApplyBonus(Card(CardType::freeCell));
  EXPECT_EQ(PlaceManager::instance->GetUnlockPlace(), 3);
  g.ApplyBonus(Card(CardType::addHero, 0, 0, 2));
  EXPECT_EQ(DataBase::PlayerState().units.back()->level, 2);
  g.ApplyBonus(Card(CardType::freeMerge));
  EXPECT_TRUE(g.IsBlockMerge);
  // The merge takes time and blocks others meanwhile. Once it is over, two heroes have become one
  // and a slot is free again for the next card.
  host.Seconds(0.6f);
  g.ApplyBonus(Card(CardType::addHero, 0, 0, 1));
  ASSERT_EQ(DataBase::PlayerState().units.size(), 3u) << "the merged hero, the level-2 hero and a new one";
  g.ApplyBonus(Card(CardType::addHero, 0, 0, 1));  // no free slot now: the card is spent for nothing
  EXPECT_EQ(DataBase::PlayerState().units.size(), 3u);
}

TEST(CardEffects, TheShieldAndTheSecondHealthCard) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0}, s.units = {Unit(0, 0)}; }, {FarAway()});
  GameManager& g = *GameManager::instance;
  host.Tick();
  Player& hero = *PlaceManager::instance->players[0];
  hero.health = 50;
  g.ApplyBonus(Card(CardType::addMaxHealth, 40));
  EXPECT_FLOAT_EQ(hero.health, 90) << "heals like addHealth";
  EXPECT_FLOAT_EQ(DataBase::PlayerState().Health, 1.4f);
  g.ApplyBonus(Card(CardType::bonusShield, 0, 10));
  EXPECT_TRUE(g.shield->ActiveSelf());
  hero.Damage(30, true);
  EXPECT_FLOAT_EQ(hero.health, 90) << "no damage under the shield";
  // Just past the card's 10 seconds, so the shield must have switched itself off.
  host.Seconds(10.1f);
  EXPECT_FALSE(g.shield->ActiveSelf());
}

}  // namespace
}  // namespace kg
