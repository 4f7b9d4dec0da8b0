// Target lists and the questions asked of them: strict range along z, sides, joining order,
// explosions that damage every unit in reach exactly once.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "battle/TargetManager.h"

namespace kg {
namespace {

using test::TestHost;

// Fills the two static target lists with dummy units and checks what TargetManager answers about
// them. A dummy records its hits and takes itself off the enemy list when its health runs out, so
// a list can shrink while the manager is still working through it. The lists belong to the class
// and not to a manager instance, and the expected results rely on each test beginning with both
// empty.
struct Dummy : Behaviour, ITarget {
  // The sums expected further down build on these defaults: 10 health and no damage for each unit
  // that sets nothing else.
  float hp = 10, dmg = 0;
  int hits = 0;
  void Damage(float d, bool) override {
    ++hits;
    hp -= d;
    if (hp <= 0) TargetManager::Leave(TargetManager::enemies, this);
  }
  GameObject* GetTransform() override { return gameObject(); }
  float GetHp() override { return hp; }
  float GetDmg() override { return dmg; }
};

// The order of calls to this function is the joining order that the tests expect back. The object
// owns the returned component, so the pointer is good only while that object lives.
Dummy* Unit(const char* name, Vector3 at, TargetList& side) {
  GameObject* o = GameObject::Create(name);
  o->SetPosition(at);
  auto* d = o->AddComponent<Dummy>();
  TargetManager::Join(side, d);
  return d;
}

struct Targeting : ::testing::Test {
  TestHost host;
  // Declared after host because members are initialised in order, and creating an object needs the
  // engine that the host sets up.
  TargetManager* manager = GameObject::Create("tm")->AddComponent<TargetManager>();
};

// Seen from z = 0 with range 5, "side" is 3 away and found although it stands 50 off along x,
// while "edge" at exactly 5 is not. The last argument picks the list: false for enemies, true for
// players.
TEST_F(Targeting, FindsTheOtherSideWithinAStrictDistanceAlongZInJoiningOrder) {
  Unit("far", {0, 0, 10}, TargetManager::enemies);
  Unit("side", {50, 0, 3}, TargetManager::enemies);
  Unit("edge", {0, 0, 5}, TargetManager::enemies);
  Unit("hero", {0, 0, 0}, TargetManager::players);
  auto names = [](const std::vector<GameObject*>& found) {
    std::vector<std::string> out;
    for (auto* o : found) out.push_back(o->Name());
    return out;
  };
  EXPECT_EQ(names(manager->GetTarget({0, 0, 0}, 5.f, false)), std::vector<std::string>{"side"})
      << "exactly 5 away is out";
  EXPECT_EQ(names(manager->GetTarget({0, 0, 0}, 5.0001f, false)), (std::vector<std::string>{"side", "edge"}));
  // From z = 9 the distances are 1, 6 and 4, yet the result keeps joining order and is not sorted
  // by nearness.
  EXPECT_EQ(names(manager->GetTarget({0, 0, 9}, 100.f, false)), (std::vector<std::string>{"far", "side", "edge"}));
  EXPECT_EQ(names(manager->GetTarget({0, 0, 9}, 100.f, true)), std::vector<std::string>{"hero"});
  // The first in reach is the list's first, and none in reach is null.
  EXPECT_EQ(manager->FirstTarget({0, 0, 0}, 5.0001f, false)->Name(), "side");
  EXPECT_EQ(manager->FirstTarget({0, 0, 9}, 100.f, false)->Name(), "far");
  EXPECT_EQ(manager->FirstTarget({0, 0, 100}, 5.f, false), nullptr);
  // A kept list is emptied before it is filled.
  std::vector<GameObject*> kept{manager->gameObject()};
  // The list starts with the manager's own object in it, which would show up in the names if old
  // content survived.
  manager->GetTarget({0, 0, 0}, 5.0001f, false, kept);
  EXPECT_EQ(names(kept), (std::vector<std::string>{"side", "edge"}));
}

// The range is 3 and the damage 5. The first unit drops from 1 to -4 and leaves the list
// mid-explosion, which must not make the loop skip the second. Unlike GetTarget, height counts
// here: the third unit has the same z but lies 3 up, exactly out of range.
TEST_F(Targeting, AnExplosionHitsEveryUnitInReachOnceEvenWhenOneDiesAndNeverAHero) {
  Dummy* first = Unit("a", {0, 0, 0}, TargetManager::enemies);
  first->hp = 1;
  Dummy* second = Unit("b", {1, 0, 0}, TargetManager::enemies);
  Dummy* outside = Unit("c", {0, 3, 0}, TargetManager::enemies);
  Dummy* hero = Unit("h", {0, 0, 0}, TargetManager::players);
  manager->DamageAllEnemy({0, 0, 0}, 3.f, 5.f);
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 1);
  EXPECT_EQ(outside->hits, 0) << "exactly the range away is out";
  EXPECT_EQ(hero->hits, 0);
}

// Three heroes of 10 health give 30, and damage 3 + 4 + 0 gives 7. Had the second Join of the same
// hero been listed, health would come to 40. An empty list sums to zero.
TEST_F(Targeting, SumsAndClear) {
  EXPECT_EQ(manager->CalcAllHpPlayer(), 0.f);
  Unit("h1", {}, TargetManager::players)->dmg = 3;
  Unit("h2", {}, TargetManager::players)->dmg = 4;
  Dummy* twice = Unit("h3", {}, TargetManager::players);
  TargetManager::Join(TargetManager::players, twice);
  EXPECT_EQ(TargetManager::players.size(), 3u) << "a unit is listed once";
  EXPECT_EQ(manager->CalcAllHpPlayer(), 30.f);
  EXPECT_EQ(manager->CalcAllDamagePlayer(), 7.f);
  manager->Clear();
  EXPECT_TRUE(TargetManager::players.empty() && TargetManager::enemies.empty());
}

// Units destroyed without leaving (a test or a scene clean-up that removes them by hand) stay listed as
// dead entries: every question passes over them instead of failing on them.
TEST_F(Targeting, UnitsDestroyedWithoutLeavingArePassedOver) {
  Dummy* goneEnemy = Unit("gone", {0, 0, 1}, TargetManager::enemies);
  Dummy* enemy = Unit("enemy", {0, 0, 2}, TargetManager::enemies);
  Dummy* goneHero = Unit("goneHero", {}, TargetManager::players);
  Unit("hero", {}, TargetManager::players)->dmg = 4;
  Destroy(goneEnemy->gameObject());
  Destroy(goneHero->gameObject());
  // The tick carries the destruction out, so the entries really are dead when the questions are
  // asked.
  host.Tick();
  ASSERT_EQ(TargetManager::enemies.size(), 2u) << "still listed";
  EXPECT_EQ(manager->GetTarget({0, 0, 0}, 10.f, false), std::vector<GameObject*>{enemy->gameObject()});
  EXPECT_EQ(manager->GetTarget({0, 0, 0}, 10.f, true).size(), 1u);
  manager->DamageAllEnemy({0, 0, 0}, 10.f, 1.f);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_EQ(manager->CalcAllHpPlayer(), 10.f);
  EXPECT_EQ(manager->CalcAllDamagePlayer(), 4.f);
  // Count leaves dead entries out, whereas size() on the same list still says 2.
  EXPECT_EQ(TargetManager::Count(TargetManager::enemies), 1);
  EXPECT_EQ(TargetManager::Count(TargetManager::players), 1);
}

}  // namespace
}  // namespace kg
