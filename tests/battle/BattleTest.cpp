// The battle in the real level scene: shot timing and damage with multipliers and bonuses, merging,
// enemies' shots, drops and bars, explosions at the vessel, thinning and balancing, stored heroes
// that cannot be placed or stand on a slot taken already.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/Content.h"
#include "battle/BattleHost.h"
#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "battle/Gun.h"
#include "battle/HPBar.h"
#include "battle/Place.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"
#include "world/Coin.h"

namespace kg {
namespace {

using test::BattleHost;
using test::Unit;

using test::Idle;

// Reads the live record as (slot, level) pairs in the record's own order. The comparisons below
// therefore also pin where a merged or added hero lands in the list, not just who is in it.
std::vector<std::pair<int, int>> Units() {
  std::vector<std::pair<int, int>> out;
  for (auto& u : DataBase::PlayerState().units) out.emplace_back(u->slot, u->level);
  return out;
}

TEST(Gun, ShotIntervalAndDamageFollowTheMultipliersAndBonuses) {
  struct Case {
    // The two bonuses are percentages. Damage multiplies up: 10 × 1.5 × 1.2 = 18. The speed bonus
    // instead takes its share off the interval: 0.5 s halved by the record's 2 is 0.25, and 50
    // percent off that is 0.125, not the 0.167 that dividing by 1.5 would give.
    float recordSpeed, speedBonus, recordDamage, damageBonus;
    float interval, bulletDamage;
  };
  // Level-0 hero: 0.5 s between shots, 10 damage.
  const Case cases[] = {{1, 0, 1, 0, 0.5f, 10}, {2, 0, 1.5f, 20, 0.25f, 18}, {2, 50, 1, 0, 0.125f, 10}};
  for (const Case& c : cases) {
    BattleHost host;
    host.Start([&](PlayerState& s) { s.SpeedAttack = c.recordSpeed, s.Damage = c.recordDamage; },
               {Idle("walker", 1, 10)});
    GameManager& g = *GameManager::instance;
    // The value goes in together with a time far longer than the one frame the case runs, so the
    // bonus cannot run out before the shot.
    if (c.speedBonus > 0) g.ValueBonusSpeed = c.speedBonus, g.TimeBonusSpeed = 100;
    if (c.damageBonus > 0) g.ValueBonusDamage = c.damageBonus, g.TimeBonusDamage = 100;
    Gun* gun = PlaceManager::instance->players[0]->gun.Get();
    // With no wait left the gun fires in the next frame and then holds a whole new interval, which
    // is what the last check reads.
    gun->curTimeAttack = 0;
    // The frames inside Start may already have fired a bullet, so the case counts from here. It
    // then takes the last bullet found as the new one.
    size_t before = FindObjectsOfType<Bullet>().size();
    host.Tick();
    auto bullets = FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), before + 1);
    EXPECT_FLOAT_EQ(bullets.back()->damage, c.bulletDamage);
    EXPECT_FLOAT_EQ(gun->curTimeAttack, c.interval);
  }
}

// Casings, hit effects and health bars are for the eye alone: where nothing watches, a hero has no
// casings, its hits leave no effect, its enemy's bar has no objects but keeps the health's share, and
// the fight goes exactly as a watched one.
TEST(Gun, WhereNothingWatchesAHeroThrowsNoCasingsAndItsHitsLeaveNoEffectButHitTheSame) {
  // Indexed by the watched flag: element 1 is the watched run, element 0 the unwatched one. Both
  // are compared once the loop has ended.
  float health[2] = {}, shown[2] = {};
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    BattleHost host({}, watched);
    host.Start({}, {Idle("walker", 1, 10)});
    Enemy& enemy = *FindObjectsOfType<Enemy>().at(0);
    enemy.CorrectBalance(100, 1);  // it outlives the second's shots
    Gun& gun = *PlaceManager::instance->players[0]->gun;
    gun.curTimeAttack = 0;
    host.Tick();
    // Unwatched, the container itself is missing, so its children may be looked at only inside the
    // watched branch.
    ASSERT_EQ(static_cast<bool>(gun.bulletsContainer), watched);
    if (watched) {
      EXPECT_TRUE(gun.bulletsContainer->GetChild(1)->ActiveSelf()) << "the shot's casing flies";
    }
    host.Seconds(1);
    size_t hitEffects = 0;
    for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>()) hitEffects += p->kind == "hit";
    EXPECT_EQ(hitEffects > 0, watched);
    health[watched] = enemy.GetHealth();
    EXPECT_LT(health[watched], enemy.maxHealh) << "hit";
    shown[watched] = enemy.hpBar->Progress();
    EXPECT_LT(shown[watched], 1.f);
    EXPECT_EQ(static_cast<bool>(enemy.hpBar->bar), watched);
  }
  // Exact equality on purpose: a single hit more or less, or a slightly different amount, in
  // either run must fail the test.
  EXPECT_EQ(health[true], health[false]);
  EXPECT_EQ(shown[true], shown[false]);
}

TEST(Gun, TheRangeGrowsWithTheRecordAndTheBonusButTheFacingDoesNot) {
  BattleHost host;
  // Hero reach 26; 26 × 1.2 × 1.5 = 46.8.
  host.Start([](PlayerState& s) { s.DistanceAttack = 1.2f; }, {Idle("walker", 1, 40)});
  // Neither factor is enough for 40 alone: the record gives 26 × 1.2 = 31.2 and the bonus 26 × 1.5
  // = 39. Only both together, 46.8, exceed it.
  GameManager::instance->ValueBonusRange = 50;
  GameManager::instance->TimeBonusRange = 100;
  Player* hero = PlaceManager::instance->players[0].Get();
  // Dropping the old target and the wait makes the gun choose again in the next frame, under the
  // range just set.
  hero->gun->curTarget = nullptr;
  hero->gun->curTimeAttack = 0;
  host.Tick();
  EXPECT_TRUE(hero->gun->curTarget);
  // The hero's own distance stays at the bare 26; the multipliers count only where the gun looks
  // for a target.
  EXPECT_EQ(hero->distanceAttack, 26.f);
}

TEST(Merge, TakesTheLowestPairFliesTheSecondOntoTheFirstAndKeepsEveryoneImmune) {
  BattleHost host;
  host.Start(
      [](PlayerState& s) {
        s.slots = {0, 1, 2, 3};
        // Two pairs are possible, level 1 in slots 0 and 1 and level 0 in slots 2 and 3. The
        // level-0 pair must win although a level-1 hero is listed first.
        s.units = {Unit(0, 1), Unit(2, 0), Unit(1, 1), Unit(3, 0)};
      },
      {Idle("walker", 1)});
  std::vector<std::string> events;
  // Notes each event as its name and the value of its first parameter, with -1 standing for an
  // event that has none.
  host.engine().analytics().SetObserver([&](const std::string& n, const AnalyticsParams& p) {
    events.push_back(n + ":" + std::to_string(p.empty() ? -1 : p[0].second));
  });
  PlaceManager::instance->Merge();
  EXPECT_TRUE(GameManager::instance->IsBlockMerge);
  EXPECT_EQ(TargetManager::players.size(), 2u) << "the pair leaves the registry";
  EXPECT_EQ(GameManager::instance->GetCost(ButtonControlType::addHero), 10);
  EXPECT_EQ(events, std::vector<std::string>{"merge:1"});
  PlaceManager::instance->DamagePlayers({0, 0, 0}, 100, 50);
  for (auto& p : PlaceManager::instance->players) EXPECT_EQ(p->health, p->maxHealh) << "immune during a merge";
  // Long enough for the flight to end. Only then does the merged hero join the registry, taking it
  // from 2 to 3, and the block on merging lifts.
  host.Seconds(0.6f);
  EXPECT_FALSE(GameManager::instance->IsBlockMerge);
  EXPECT_EQ(Units(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(TargetManager::players.size(), 3u);
  Vector3 at = PlaceManager::instance->AddPlayer(0);
  EXPECT_EQ(Units().back(), (std::pair<int, int>{3, 0})) << "the second hero's slot became free";
  EXPECT_EQ(at.x, PlaceManager::instance->places[3]->Point().x);
}

TEST(Merge, ASaveDuringTheFlightHoldsTheMergeFinished) {
  BattleHost host;
  host.Start(
      [](PlayerState& s) {
        s.slots = {0, 1, 2}, s.units = {Unit(0, 0), Unit(1, 0), Unit(2, 1)};
      },
      {Idle("walker", 1)});
  PlaceManager::instance->Merge();
  host.Seconds(0.2f);
  ASSERT_TRUE(GameManager::instance->IsBlockMerge) << "the pair is still flying";
  // The pause comes 0.2 s into the flight, so the stored text is taken while the pair is still on
  // its way.
  host.engine().SetPaused(true);  // saves the record
  PlayerState saved;
  json::Problems problems;
  ASSERT_TRUE(FromSaveText(host.engine().saveStore().Load("player_state"), saved, problems));
  std::vector<std::pair<int, int>> units;
  for (auto& u : saved.units) units.emplace_back(u->slot, u->level);
  // Both level-0 entries are gone and their level-1 result stands at the end with the first one's
  // slot, 0. A game loaded from this save would neither lose the pair nor hold it twice.
  EXPECT_EQ(units, (std::vector<std::pair<int, int>>{{2, 1}, {0, 1}}));
  host.engine().SetPaused(false);
  // Brings the flight to 0.6 s in all. Landing must leave the record as it was saved, without
  // entering the merged hero a second time.
  host.Seconds(0.4f);
  EXPECT_EQ(Units(), (std::vector<std::pair<int, int>>{{2, 1}, {0, 1}}));
  ASSERT_EQ(PlaceManager::instance->players.size(), 2u);
  // Compares the objects themselves, not their contents: the hero must share the record's entry,
  // or later changes to one would miss the other.
  EXPECT_EQ(PlaceManager::instance->players.back()->Info, DataBase::PlayerState().units.back())
      << "the hero stands for the record";
}

TEST(Merge, ALossDuringTheFlightLeavesNoHeroBehind) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0, 1}, s.units = {Unit(0, 0), Unit(1, 0)}; }, {Idle("walker", 1)});
  PlaceManager::instance->Merge();
  host.Tick();
  // The loss comes one frame into the flight, and the wait after it runs past the landing time. A
  // landing that still went ahead would put a hero into the emptied record.
  GameManager::instance->Lose();
  host.Seconds(0.6f);
  EXPECT_TRUE(DataBase::PlayerState().units.empty());
  EXPECT_TRUE(PlaceManager::instance->players.empty());
  EXPECT_FALSE(GameManager::instance->IsBlockMerge);
}

TEST(Merge, ALevelThreePairMakesALevelFourHeroAndLevelFourNeverMerges) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0, 1}, s.units = {Unit(0, 3), Unit(1, 3)}; }, {Idle("walker", 1)});
  // IsMerge answers false for this level-3 pair, yet the direct call to Merge below joins it, so
  // the two do not follow the same condition.
  EXPECT_FALSE(GameManager::instance->IsMerge());
  PlaceManager::instance->Merge();
  host.Seconds(0.6f);
  EXPECT_EQ(Units(), (std::vector<std::pair<int, int>>{{0, 4}}));
  // The level-3 hero takes the slot the merge freed. Levels 4 and 3 make no pair, so the next
  // Merge must start nothing.
  PlaceManager::instance->AddPlayer(3);
  PlaceManager::instance->Merge();
  PlaceManager::instance->AddPlayer(0);  // no free slot left: nothing
  EXPECT_FALSE(GameManager::instance->IsBlockMerge);
}

// Gives the first enemy found, or null when there is none. The balancing test also uses it on a
// wave of two, where both walkers are alike.
Enemy* OnlyEnemy() {
  auto all = FindObjectsOfType<Enemy>();
  return all.empty() ? nullptr : all[0];
}

TEST(Enemy, SpreadsItsShotsOverTheHeroesInReachAndFiresEachAfterAPause) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.slots = {0, 1}, s.units = {Unit(0, 0), Unit(1, 0)}; }, {Idle("shooter", 1)});
  Enemy* e = OnlyEnemy();
  e->countShot = 3;
  // The idle wave stands at z 200, so the reach is raised to cover the heroes. They cannot shoot
  // back that far, which leaves the enemy's bullets as the only ones to count.
  e->distanceAttack = 1000;
  e->curTimeAttack = 0;
  host.Tick();
  EXPECT_EQ(FindObjectsOfType<Bullet>().size(), 0u) << "each shot waits 0.15 s";
  host.Seconds(0.15f);
  auto bullets = FindObjectsOfType<Bullet>();
  ASSERT_EQ(bullets.size(), 3u);
  GameObject* a = TargetManager::players[0]->GetTransform();
  GameObject* b = TargetManager::players[1]->GetTransform();
  // Three shots over two heroes go round in registry order: first, second, first again.
  EXPECT_EQ(bullets[0]->target.Get(), a);
  EXPECT_EQ(bullets[1]->target.Get(), b);
  EXPECT_EQ(bullets[2]->target.Get(), a);
}

TEST(Enemy, TheBarTrailsByOneHitAndDeathDropsItsPickupsOnce) {
  BattleHost host;
  host.Start([](PlayerState& s) { s.upgrades = {{UpgradeType::addMoney, 2}}, s.Income = 1.5f; }, {Idle("walker", 1)});
  Enemy* e = OnlyEnemy();
  // With 10 health the hits of 4 leave 6, then 2, then nothing. The bar shows the health before
  // the latest hit: full after the first, 6 / 10 = 0.6 after the second.
  e->health = e->maxHealh = 10;
  e->money = 1.5f;
  e->Damage(4, true);
  EXPECT_FLOAT_EQ(e->hpBar->Progress(), 1.f);
  EXPECT_FLOAT_EQ(e->health, 6.f);
  e->Damage(4, true);
  EXPECT_FLOAT_EQ(e->hpBar->Progress(), 0.6f);
  e->Damage(4, true);
  e->Damage(4, true);  // a second hit in the frame of death
  host.Tick();
  EXPECT_EQ(FindObjectsOfType<Coin>().size(), 4u) << "2 for money 1.5, 2 for the upgrade";
  EXPECT_EQ(TargetManager::enemies.size(), 0u);
}

// Two units whose rest scales differ while one's rest is the other's swell: their steps back share
// their starting scale, and neither may take the other's.
TEST(Enemy, AHitUnitSwellsAndShrinksBackStepByStepToItsOwnRestScale) {
  BattleHost host;
  host.Start({}, {Idle("walker", 2)});
  auto units = FindObjectsOfType<Enemy>();
  ASSERT_EQ(units.size(), 2u);
  Enemy* small = units[0];
  Enemy* large = units[1];
  // Makes the large unit's rest scale exactly the scale the small one swells to, 1.3 times its own
  // rest.
  large->saveScale = small->saveScale * 1.3f;
  large->gameObject()->SetLocalScale(large->saveScale);
  for (Enemy* e : units) e->health = e->maxHealh = 1000;
  Vector3 expected[2] = {small->saveScale, large->saveScale};
  for (int frame = 0; frame < 90; ++frame) {
    if (frame == 0 || frame == 30) {  // hit again on its way back: the same steps again
      small->Damage(1, true);
      expected[0] = small->saveScale * 1.3f;
    }
    if (frame == 10) {
      large->Damage(1, true);
      expected[1] = large->saveScale * 1.3f;
    }
    host.Tick();
    // Read after the tick, so it is the step that frame used: at 60 frames a second, a sixth of
    // the remaining way. The cap keeps a long frame from overshooting the rest scale.
    const float t = std::min(10.f * Time::DeltaTime(), 1.f);
    for (size_t i = 0; i < 2; ++i) {
      expected[i] = Vector3::Slerp(expected[i], units[i]->saveScale, t);
      // Compared bit for bit, so the expectation has to repeat the same Slerp from the previous
      // frame's value; a closed formula would round differently.
      EXPECT_TRUE(SameBits(units[i]->gameObject()->LocalScale(), expected[i])) << "unit " << i << ", frame " << frame;
    }
  }
}

TEST(Enemy, ReachingTheVesselBlowsUpAmongTheHeroesWithoutDrops) {
  BattleHost host;
  host.Start({}, {Idle("walker", 1, 1)});
  host.Tick(3);
  // The list is read only after the blast and may be empty, so the hero is checked before use.
  Player* hero = PlaceManager::instance->players.empty() ? nullptr : PlaceManager::instance->players[0].Get();
  ASSERT_TRUE(hero);
  EXPECT_FLOAT_EQ(hero->health, hero->maxHealh - 30.f);
  EXPECT_EQ(FindObjectsOfType<Coin>().size(), 0u);
  EXPECT_EQ(FindObjectsOfType<Enemy>().size(), 0u);
}

TEST(Waves, ThinningAfterALossRemovesHealthAndHandsOnTheMoney) {
  BattleHost host;
  WaveSpec ten = Idle("walker", 10);
  host.Start([](PlayerState& s) { s.indexGroup = 3, s.indexWinGroup = 2, s.LoseWave = 3; }, {ten});
  // Walkers have 20 health and money 1: R = 160 of 200, so 8 go and their 8 coins move to the two left.
  auto left = FindObjectsOfType<Enemy>();
  ASSERT_EQ(left.size(), 2u);
  // Only the sum is checked: the two left have 1 each and share the 8 handed on, however it is
  // split.
  EXPECT_FLOAT_EQ(left[0]->Money() + left[1]->Money(), 10.f);
  EXPECT_TRUE(host.Logged("Delete enemy 8"));
}

TEST(Waves, TheLastThinnedWaveRemovesNothingButStillHalvesBosses) {
  BattleHost host;
  WaveSpec w = Idle("walker", 2);
  w.rows.push_back({"boss", 1, w.rows[0].z, 3});
  // The same three losses as in the test before, but at wave 7 instead of 3: the thinning has
  // faded to nothing while the boss still loses half its health.
  host.Start([](PlayerState& s) { s.indexGroup = 7, s.indexWinGroup = 6, s.LoseWave = 3; }, {w});
  EXPECT_EQ(FindObjectsOfType<Enemy>().size(), 3u);
  EXPECT_TRUE(host.Logged("Delete enemy 0"));
  for (Enemy* e : FindObjectsOfType<Enemy>())
    if (e->IsBoss()) {
      EXPECT_FLOAT_EQ(e->health, host.content().Battle().Enemy("boss")->health / 2);
    }
}

TEST(Waves, BalancingStrengthensWeakWavesFromTheSetWaveOn) {
  // The first balanced wave as the shipped content sets it (the record is set up before the controller
  // that carries it exists).
  std::ifstream file(Content::DefaultFolder() / "game.json");
  const int first = json::Json::parse(file).at("WaveNoBalance").get<int>();
  // The last wave before balancing starts and the first one with it, so a limit shifted by one
  // fails on one side.
  for (int wave : {first - 1, first}) {
    BattleHost host;
    host.Start(
        [&](PlayerState& s) {
          s.indexGroup = wave, s.indexWinGroup = wave - 1;
          s.slots = {0, 1, 2};
          s.units = {Unit(0, 2), Unit(1, 2), Unit(2, 2)};
        },
        {Idle("walker", 2)});
    // Three level-2 heroes against a wave of 2 × 2 = 4: r = factor × players / 4, the factor from the
    // first row that reaches the wave.
    Enemy* e = OnlyEnemy();
    const EnemySpec& walker = *host.content().Battle().Enemy("walker");
    if (wave == first) {
      const GameManager& g = *GameManager::instance;
      float players = 3 * host.content().Battle().heroes.at(2).power;
      // Takes the first row whose maxWave reaches the wave, so the result depends on the order of
      // the table.
      auto row = std::find_if(g.balanceFactors.begin(), g.balanceFactors.end(),
                              [&](const BalanceFactor& b) { return b.maxWave >= wave; });
      ASSERT_NE(row, g.balanceFactors.end()) << "the shipped table reaches its first balanced wave";
      float r = row->factor * players / 4.f;
      EXPECT_TRUE(host.Logged(Format("balance players = {}; enemies = 4", players)));
      EXPECT_TRUE(host.Logged(Format("correct balance = {}", r)));
      // The health grows by r over its divisor: an r equal to EnemyBalanceHealth would double it.
      // Damage follows the same form with a divisor of its own.
      EXPECT_FLOAT_EQ(e->health, walker.health * (r / g.EnemyBalanceHealth + 1.f));
      EXPECT_FLOAT_EQ(e->damage, walker.damage * (r / g.EnemyBalanceDamage + 1.f));
    } else {
      EXPECT_FLOAT_EQ(e->health, walker.health);
    }
  }
}

TEST(Waves, ABonusWaveFollowsEveryFiveOrdinaryOnesAndLeavesTheCountersAlone) {
  BattleHost host;
  host.Start({}, {Idle("walker", 1)});
  GameManager::instance->ImprovementsList = {1000};  // no card panel (which pauses the game) on the way
  EnemyManager& director = *EnemyManager::instance;
  std::vector<bool> bonus;
  // The wave already standing is the first ordinary one. Passes 0 to 3 bring four more and pass 4
  // the bonus wave; five ordinary ones follow, and pass 10 brings the next bonus.
  for (int i = 0; i < 11; ++i) {
    for (Enemy* e : FindObjectsOfType<Enemy>()) e->Damage(1e6f, true);
    int before = DataBase::PlayerState().indexGroup;
    host.Seconds(director.timeNextGroup + 0.1f);
    bonus.push_back(GameManager::instance->IsBonusWave);
    if (bonus.back()) {
      EXPECT_EQ(DataBase::PlayerState().indexGroup, before);
    }
  }
  EXPECT_EQ(bonus, (std::vector<bool>{false, false, false, false, true, false, false, false, false, false, true}));
  // Eleven waves were cleared, one of them the bonus wave. The ten ordinary ones count from 0, so
  // the last win recorded is 9.
  EXPECT_EQ(DataBase::PlayerState().indexWinGroup, 9) << "the bonus wave's end records nothing";
}

TEST(StoredHeroes, ThoseThatCannotBePlacedAreDroppedWithAnErrorLine) {
  BattleHost host;
  host.Start(
      [](PlayerState& s) {
        // Level 9 spoils the first entry, and slot 7 of the last is not among the record's slots.
        // Each costs one error line, and the good entry between them must survive.
        s.slots = {0, 1}, s.units = {Unit(0, 9), Unit(1, 1), Unit(7, 0)};
      },
      {Idle("walker", 1)});
  EXPECT_EQ(Units(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(host.Errors().size(), 2u);
  EXPECT_EQ(PlaceManager::instance->players.size(), 1u);
}

TEST(StoredHeroes, ASlotNamedTwiceKeepsItsFirstHeroAndDropsTheExtraEntryWithAnErrorLine) {
  BattleHost host;
  host.Start(
      [](PlayerState& s) {
        // Slot 1 is doubled in both lists. Among the units the earlier entry wins, so the level-2
        // hero stays and the level-0 one goes, with the order of the rest unchanged.
        s.slots = {0, 1, 1}, s.units = {Unit(1, 2), Unit(0, 0), Unit(1, 0)};
      },
      {Idle("walker", 1)});
  EXPECT_EQ(Units(), (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
  EXPECT_EQ(DataBase::PlayerState().slots, (std::vector<int>{0, 1}));
  ASSERT_EQ(PlaceManager::instance->players.size(), 2u);
  EXPECT_EQ(PlaceManager::instance->players[0]->Info->level, 2);
  ASSERT_EQ(host.Errors().size(), 2u);
  // The order of the lines matters here: the slot list is reported before the heroes standing on
  // it.
  EXPECT_NE(host.Errors()[0].find("slot 1 is listed twice"), std::string::npos) << host.Errors()[0];
  EXPECT_NE(host.Errors()[1].find("another hero of the record stands there"), std::string::npos) << host.Errors()[1];
}

}  // namespace
}  // namespace kg
