// Crates and rocks: targeted like enemies, the bar trailing by one hit, what each drops, debris and
// the pop of a hit, the out-of-reach rule, and how they arrive with a wave without holding it open.
#include <gtest/gtest.h>

#include "BattleHost.h"
#include "battle/Box.h"
#include "battle/Enemy.h"
#include "battle/EnemyGroup.h"
#include "battle/HPBar.h"
#include "battle/TargetManager.h"
#include "world/Coin.h"

namespace kg {
namespace {

using test::BattleHost;

// Puts boxes into a running battle, by template or by wave, then hits, moves or waits on them and
// reads the outcome from shared engine state: the static enemy list, the root objects and the live
// pickups. That state also holds what earlier steps left behind, so counts are taken before an
// action and compared as differences. A tick has to pass between creating a box and using it, and
// again between its destruction and the moment a Ref reports it gone.
bool Registered(const Box* box) {
  for (const auto& r : TargetManager::enemies)
    if (r.Address() == static_cast<const ITarget*>(box)) return true;
  return false;
}
// Coins and diamonds are both Coin components told apart by isCoin, so passing false counts the
// diamonds.
int Pickups(bool coins) {
  int n = 0;
  for (Coin* c : FindObjectsOfType<Coin>()) n += c->isCoin == coins;
  return n;
}
// Looks at root objects only, so a match parented to something else is not counted. Objects
// already marked destroyed but not yet removed are skipped.
int Named(const std::string& name) {
  int n = 0;
  for (GameObject* o : Engine::Current().Roots()) n += o->Name() == name && !o->IsDestroyed();
  return n;
}

struct Obstacles : ::testing::Test {
  BattleHost host;
  Obstacles() { host.Start(); }
  // A box out of the heroes' reach, started.
  Box* Place(ObstacleSpec stats, Vector3 at = {3, 0, 40}) {
    GameObject* o = templates::Box(stats).Instantiate(at);
    // The tick starts the component, so that callers can read hpBar, saveScale and the enemy list
    // straight away.
    host.Tick();
    return o->GetComponent<Box>();
  }
};

// Each case takes three hits of 4 against 10 health. Health runs 10, 6, 2, -2 while the bar shows
// the value before each hit: 1, 0.6, 0.2. The third hit destroys the box.
TEST_F(Obstacles, TheBarTrailsByOneHitAndTheLastHitDropsWhatTheBoxHolds) {
  // The first case sets neither dropCoin nor dropCoinsNum, so it also pins their defaults: three
  // coins. With dropCoin off, the same default count still yields a single diamond.
  struct Case {
    const char* what;
    ObstacleSpec stats;
    int coins, diamonds;
    const char* effect;
  } cases[] = {
      {"a crate of coins", {.name = "c", .mesh = "crate", .health = 10}, 3, 0, "fx_death"},
      {"a crate of diamonds", {.name = "d", .mesh = "crate", .health = 10, .dropCoin = false}, 0, 1, "fx_death"},
      {"an empty crate", {.name = "e", .mesh = "crate", .health = 10, .dropCoinsNum = 0}, 0, 0, "fx_death"},
      {"a rock", {.name = "r", .mesh = "rock", .health = 10, .isRock = true}, 0, 0, "fx_smoke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Box* box = Place(c.stats);
    // The Ref can still be asked after the object is gone, when the raw box pointer must no longer
    // be used.
    Ref<GameObject> object = box->gameObject();
    EXPECT_TRUE(Registered(box));
    EXPECT_EQ(box->maxHealh, 10.f);
    // All cases run in one battle, so pickups and effects of earlier cases may still be lying
    // about.
    int coins = Pickups(true), diamonds = Pickups(false), effects = Named(c.effect);
    ITarget& target = *box;
    for (float expected : {1.f, 0.6f, 0.2f}) {
      target.Damage(4, false);
      EXPECT_FLOAT_EQ(box->hpBar->Progress(), expected);
    }
    // No tick has passed since the fatal hit, so the object can still be called. The exact
    // differences below would expose a second drop or effect.
    target.Damage(4, false);  // after destruction: ignored
    EXPECT_EQ(Pickups(true) - coins, c.coins);
    EXPECT_EQ(Pickups(false) - diamonds, c.diamonds);
    EXPECT_EQ(Named(c.effect) - effects, 1);
    EXPECT_FALSE(Registered(box));
    host.Tick();
    EXPECT_FALSE(object.IsAlive());
  }
  EXPECT_TRUE(host.Errors().empty());
}

// A hit of zero damage still triggers all the visible reactions, which separates them from the
// loss of health.
TEST_F(Obstacles, AHitForNothingShowsTheBarThrowsDebrisAndPopsTheBox) {
  Box* box = Place({.name = "c", .mesh = "crate", .health = 10});
  GameObject* self = box->gameObject();
  // Taken before the hit, because the hit enlarges the local scale at once to 1.3 times this
  // value.
  Vector3 rest = box->saveScale;
  EXPECT_FALSE(box->hpBar->bar->ActiveSelf());
  int debris = Named("Debris");
  box->Damage(0, true);
  EXPECT_TRUE(box->hpBar->bar->ActiveSelf());
  EXPECT_EQ(Named("Debris"), debris + 1);
  EXPECT_EQ(self->LocalScale(), rest * 1.3f);
  EXPECT_EQ(box->GetHp(), 10.f);
  EXPECT_EQ(box->GetDmg(), 0.f);
  host.Seconds(0.5f);
  EXPECT_NEAR(self->LocalScale().x, rest.x, 0.01f) << "springs back to its rest size";
  host.Seconds(3.f);
  EXPECT_EQ(Named("Debris"), debris) << "the debris falls through the ground and goes";
}

// Debris is for the eye alone: where nothing watches a hit throws none, but draws its throw all the
// same, so the game's random numbers run on as in a watched game.
TEST(ObstaclesUnwatched, AHitThrowsNoDebrisButDrawsItsThrowAllTheSame) {
  // Indexed by the bool itself: slot 0 holds the unwatched result, slot 1 the watched one.
  uint32_t next[2] = {};
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    BattleHost host({}, watched);
    host.Start();
    GameObject* o = templates::Box({.name = "c", .mesh = "crate", .health = 10}).Instantiate({3, 0, 40});
    host.Tick();
    int debris = Named("Debris");
    // Seeded right before the hit, so draws made during start-up cannot matter. The number drawn
    // after the hit then matches between the two runs only if both hits advanced the generator
    // equally.
    Engine::Current().random().Seed(7);
    o->GetComponent<Box>()->Damage(0, true);
    next[watched] = Engine::Current().random().NextU32();
    EXPECT_EQ(Named("Debris"), debris + (watched ? 1 : 0));
  }
  EXPECT_EQ(next[true], next[false]);
}

TEST_F(Obstacles, CratesSpinAndRocksStandStill) {
  Box* crate = Place({.name = "c", .mesh = "crate"});
  Box* rock = Place({.name = "r", .mesh = "rock", .isRock = true});
  EXPECT_GE(crate->random_rotation, 15.f);
  EXPECT_LE(crate->random_rotation, 50.f);
  Quaternion c0 = crate->gameObject()->Rotation(), r0 = rock->gameObject()->Rotation();
  EXPECT_EQ(r0, Quaternion::Identity());
  host.Tick(30);
  // The dot of two unit quaternions is the cosine of half the angle between them, so below 0.99999
  // means a turn of more than about half a degree. The absolute value is needed because q and -q
  // are the same rotation.
  EXPECT_LT(std::abs(Quaternion::Dot(c0, crate->gameObject()->Rotation())), 0.99999f);
  EXPECT_EQ(rock->gameObject()->Rotation(), r0);
}

// The limit itself counts as past: at z = -9.9 the box is still listed, at exactly -10 it is not.
// Each move needs a tick before the list reflects it.
TEST_F(Obstacles, PastTheVesselABoxCanNoLongerBeTargetedButStays) {
  Box* box = Place({.name = "c", .mesh = "crate"});
  box->gameObject()->SetPosition({0, 0, -9.9f});
  host.Tick();
  EXPECT_TRUE(Registered(box));
  box->gameObject()->SetPosition({0, 0, -10.f});
  host.Tick();
  EXPECT_FALSE(Registered(box));
  EXPECT_TRUE(box->gameObject()->ActiveInHierarchy());
  EXPECT_FALSE(box->gameObject()->IsDestroyed());
}

TEST_F(Obstacles, TheHeroesShootABoxInReachLikeAnEnemy) {
  // At z = 14 the box is within the heroes' reach, unlike the default spot at 40, and the test
  // itself never damages it.
  Box* box = Place({.name = "c", .mesh = "crate", .health = 15}, {0, 0, 14});
  Ref<GameObject> object = box->gameObject();
  int coins = Pickups(true);
  host.Seconds(8.f);
  EXPECT_FALSE(object.IsAlive());
  // A dropped coin may have been collected within the eight seconds, so coins still lying there
  // and money already held are added up.
  EXPECT_GT(Pickups(true) + static_cast<int>(DataBase::PlayerState().money), coins);
}

TEST(ObstaclesInWaves, ABoxArrivesWithItsWaveSitsOnTheGroundAndLetsTheWaveEnd) {
  BattleHost host;
  WaveSpec wave{.speed = 0, .rows = {{.kind = "walker", .count = 1}}, .boxes = {{.kind = "crate", .x = -4, .z = -10}}};
  host.Start({}, {wave});
  host.Tick();
  auto boxes = FindObjectsOfType<Box>();
  ASSERT_EQ(boxes.size(), 1u);
  GameObject* b = boxes[0]->gameObject();
  ASSERT_TRUE(b->Parent());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(b->Parent()->Name().rfind("Tile_", 0), 0u) << "carried by a background tile";
  EXPECT_GE(b->Position().y, 0.6f - 1e-4f) << "set down on the ground, not in it";
  float z = b->Position().z;
  // The ground moves 3 units towards negative z per second, and the box must move with it although
  // the wave's own speed is 0.
  host.Seconds(1.f);
  EXPECT_NEAR(b->Position().z, z - 3.f, 0.1f) << "scrolls with the ground";

  auto groups = FindObjectsOfType<EnemyGroup>();
  ASSERT_EQ(groups.size(), 1u);
  Ref<GameObject> group = groups[0]->gameObject();
  // Only the enemies are killed. The group must then go within three ticks, which it could not do
  // if it counted the box as a member.
  for (kg::Enemy* e : FindObjectsOfType<kg::Enemy>()) static_cast<ITarget*>(e)->Damage(1e6f, true);
  host.Tick(3);
  EXPECT_FALSE(group.IsAlive()) << "the wave ended with the box still standing";
  EXPECT_TRUE(b->ActiveInHierarchy());
}

// The first wave of a replay comes while the background winds back (its tiles slide 120 units ahead):
// its box is set down once that is over, where the wave brought it, not carried off with the tiles.
TEST(ObstaclesInWaves, AReplaysFirstBoxStaysWithItsWaveThroughTheWindBack) {
  BattleHost host;
  WaveSpec wave{.speed = 0, .rows = {{.kind = "walker", .count = 1}}, .boxes = {{.kind = "crate", .x = -4, .z = -10}}};
  // Setting IsLose before the start is what makes this battle a replay. The flag is cleared once
  // the wind-back ends, which the test checks before looking at the box.
  host.Start([](PlayerState& s) { s.IsLose = true; }, {wave});
  host.Tick();
  auto boxes = FindObjectsOfType<Box>();
  ASSERT_EQ(boxes.size(), 1u);
  GameObject* b = boxes[0]->gameObject();
  // The box's z in the wave is relative to the battle's startZ, hence the -10.
  const float spawned = host.content().Battle().startZ - 10.f;
  host.Seconds(1.5f);
  EXPECT_FALSE(DataBase::PlayerState().IsLose) << "the wind-back is over";
  ASSERT_TRUE(b->Parent());
  EXPECT_EQ(b->Parent()->Name().rfind("Tile_", 0), 0u) << "carried by a background tile from then on";
  // The window runs from 3 units behind the spawn point to 1 ahead. It leaves room for some
  // scrolling after the wind-back, while a box carried along by the 120-unit slide would land far
  // outside.
  EXPECT_LT(b->Position().z, spawned + 1.f) << "where its wave brought it";
  EXPECT_GT(b->Position().z, spawned - 3.f);
}

}  // namespace
}  // namespace kg
