// Ground following: standing on the ground below, the lean toward the slope, and the one jump onto
// the vessel's line.
#include <gtest/gtest.h>

#include <cstring>

#include "GameHost.h"
#include "app/LevelWorld.h"
#include "battle/BattleHost.h"
#include "progress/GameManager.h"
#include "world/GroundPos.h"
#include "world/GroundSurface.h"

namespace kg {
namespace {

using test::TestHost;

float AngleBetween(Quaternion a, Quaternion b) {
  return 2.f * std::acos(std::min(1.f, std::abs(Quaternion::Dot(a.Normalized(), b.Normalized())))) * Mathf::Rad2Deg;
}

struct Ground : ::testing::Test {
  TestHost host;
  const uint32_t ground = Layers::Mask({"Ground"});

  GameObject* Slab(Vector3 center, Vector3 eulerDegrees, const char* layerName = "Ground") {
    GameObject* o = GameObject::Create("ground");
    o->SetLayer(Layers::NameToLayer(layerName));
    o->SetPosition(center);
    o->SetRotation(Quaternion::Euler(eulerDegrees));
    o->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    return o;
  }
  GroundPos* Unit(Vector3 at, Quaternion rotation = Quaternion::Identity()) {
    GameObject* o = GameObject::Create("unit");
    o->SetPosition(at);
    o->SetRotation(rotation);
    auto* g = o->AddComponent<GroundPos>();
    g->layer = ground;
    return g;
  }
};

TEST_F(Ground, OnASlopeTheUnitStandsOnItAndLeansToItDroppingItsHeading) {
  Slab({0, 0, 30}, {30, 0, 0});
  GroundPos* g = Unit({0, 3, 30}, Quaternion::Euler({0, 70, 0}));
  GameObject* unit = g->gameObject();
  host.Tick(100, 0.01f);
  const Quaternion tilt = Quaternion::Euler({30, 0, 0});
  EXPECT_LT(AngleBetween(unit->Rotation(), tilt), 0.1f);
  EXPECT_TRUE(g->stickToGround);
  // On the slab's top face, 0.2 above it along the unit's up.
  Vector3 normal = tilt * Vector3::Up();
  EXPECT_NEAR(Vector3::Dot(unit->Position() - Vector3{0, 0, 30}, normal), 0.5f + 0.2f, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(g->hit.normal, normal), 1.f, 1e-4f);
}

// While game time stands still the unit does too, to the last bit: a paused screen then shows the same
// picture every frame, which lets a host stop drawing it.
TEST_F(Ground, WhileGameTimeStandsStillTheUnitDoesNotMoveByABit) {
  Slab({0, 0, 30}, {30, 0, 0});
  Slab({0, 0, 90}, {-12, 0, 0});
  for (float z : {20.f, 30.f, 58.f, 60.f, 62.f}) Unit({1.3f, 8, z}, Quaternion::Euler({0, 40, 0}));
  host.Tick(30, 0.01f);
  Time::SetTimeScale(0);
  auto pose = [] {
    std::vector<std::pair<Vector3, Quaternion>> all;
    for (GroundPos* g : FindObjectsOfType<GroundPos>())
      all.emplace_back(g->gameObject()->Position(), g->gameObject()->Rotation());
    return all;
  };
  auto before = pose();
  host.Tick(60, 0.01f);
  auto after = pose();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(std::memcmp(&before[i].first, &after[i].first, sizeof(Vector3)), 0) << "unit " << i << " moved";
    EXPECT_EQ(std::memcmp(&before[i].second, &after[i].second, sizeof(Quaternion)), 0) << "unit " << i << " turned";
  }
  Time::SetTimeScale(1);
}

TEST_F(Ground, TheLeanClosesATenthOfTheGapPerHundredthOfASecond) {
  Slab({0, -0.5f, 30}, {0, 0, 0});
  GroundPos* g = Unit({0, 2, 30}, Quaternion::Euler({20, 0, 0}));
  host.Tick(1, 0.01f);
  EXPECT_NEAR(AngleBetween(g->gameObject()->Rotation(), Quaternion::Identity()), 18.f, 0.05f);
  // Placed along the up it had before this frame's blend.
  EXPECT_NEAR(g->gameObject()->Position().y, 0.2f * std::cos(20.f * Mathf::Deg2Rad), 1e-4f);
}

// A unit that has finished leaning is left as it is from frame to frame; one turned from outside, by
// its own rotation or its parent's, leans back to the ground again.
TEST_F(Ground, ASettledUnitTurnedFromOutsideLeansBackToTheGround) {
  Slab({0, -0.5f, 30}, {0, 0, 0});
  GameObject* group = GameObject::Create("group");
  GroundPos* g = Unit({0, 2, 30});
  GameObject* unit = g->gameObject();
  unit->SetParent(group);
  host.Tick(20, 0.01f);
  ASSERT_LT(AngleBetween(unit->Rotation(), Quaternion::Identity()), 1e-3f) << "settled on the flat ground";
  unit->SetRotation(Quaternion::Euler({20, 0, 0}));
  host.Tick(1, 0.01f);
  EXPECT_NEAR(AngleBetween(unit->Rotation(), Quaternion::Identity()), 18.f, 0.05f) << "turned by its own rotation";
  host.Tick(400, 0.01f);
  ASSERT_LT(AngleBetween(unit->Rotation(), Quaternion::Identity()), 1e-3f);
  group->SetRotation(Quaternion::Euler({0, 0, 20}));
  host.Tick(1, 0.01f);
  EXPECT_NEAR(AngleBetween(unit->Rotation(), Quaternion::Identity()), 18.f, 0.05f) << "turned by its parent";
}

TEST_F(Ground, WithoutGroundBelowTheUnitKeepsItsPlace) {
  Slab({0, 0, 30}, {0, 0, 0}, "Default");
  GroundPos* g = Unit({2, 3, 30});
  host.Tick(10);
  EXPECT_EQ(g->gameObject()->Position(), (Vector3{2, 3, 30}));
}

TEST_F(Ground, NearTheVesselTheUnitJumpsOnceOntoTheCentreLine) {
  GroundPos* g = Unit({3, 4, 2});
  host.Tick();
  EXPECT_FALSE(g->stickToGround);
  EXPECT_TRUE(g->jumpTween.IsActive());
  EXPECT_TRUE(g->jumpTween2.IsActive());
  host.Seconds(1.2f);
  Vector3 p = g->gameObject()->Position();
  EXPECT_NEAR(p.x, 0.f, 1e-5f);
  EXPECT_NEAR(p.y, 1.f, 1e-5f);
  EXPECT_NEAR(p.z, 2.f, 1e-5f);
  EXPECT_FALSE(g->jumpTween.IsActive());
  Slab({0, 0, 2}, {0, 0, 0});
  host.Tick(10);
  EXPECT_NEAR(g->gameObject()->Position().y, 1.f, 1e-5f) << "no way back to the ground";
}

TEST_F(Ground, DestroyingAUnitInMidJumpStopsBothTweens) {
  GroundPos* g = Unit({3, 4, 2});
  host.Tick(10);
  TweenHandle up = g->jumpTween, side = g->jumpTween2;
  ASSERT_TRUE(up.IsActive());
  Destroy(g->gameObject());
  host.Tick();
  EXPECT_FALSE(up.IsActive());
  EXPECT_FALSE(side.IsActive());
  host.Tick(60);
  EXPECT_TRUE(host.Errors().empty());
}

// The shipped tiles carry slopes: a unit walking toward the vessel over each one climbs and comes down.
TEST(GroundTiles, WalkersRiseOverTheShippedSlopesAndJumpNearTheVessel) {
  test::GameHost host;  // only for the content
  for (const BgTile& tile : host.content().World().background) {
    SCOPED_TRACE(tile.mesh);
    GameObject* made = BgTileTemplate(tile).Instantiate({0, 0, 30});
    GameObject* unit = GameObject::Create("walker");
    unit->SetPosition({0, 0, 59});
    auto* g = unit->AddComponent<GroundPos>();
    g->layer = Layers::Mask({"Ground"});
    float highest = -1, lowest = 100;
    for (int frame = 0; frame < 600 && g->stickToGround; ++frame) {
      Vector3 p = unit->Position();
      p.z -= 0.1f;
      unit->SetPosition(p);
      host.Tick(1, 0.02f);
      if (g->stickToGround) {
        highest = std::max(highest, unit->Position().y);
        lowest = std::min(lowest, unit->Position().y);
      }
    }
    EXPECT_FALSE(g->stickToGround);
    EXPECT_GT(highest, 1.f) << "some slope lifts the walker";
    EXPECT_NEAR(lowest, 0.2f, 0.05f) << "and it comes back down to the flat ground";
    Destroy(made);
    Destroy(unit);
    host.Tick();
  }
  EXPECT_TRUE(host.Errors().empty());
}

// Ground following reads the tiles' top faces instead of casting its ray through every ground
// collider: the answer is the ray's, on every shipped tile, where the tile stands, after it moved, and
// after it turned (which gathers the faces again). Only where the ray first clips the end or side of a
// box (a face that does not look up) may the two differ.
TEST(GroundTiles, TheTilesTopFacesAnswerAsTheRayThroughTheCollidersWould) {
  test::GameHost host;  // only for the content
  const uint32_t ground = Layers::Mask({"Ground"});
  for (const BgTile& tile : host.content().World().background) {
    SCOPED_TRACE(tile.mesh);
    GameObject* made = BgTileTemplate(tile).Instantiate({0, 0, 30});
    host.Tick();
    int compared = 0, clipped = 0;
    auto compareAll = [&](const char* where) {
      SCOPED_TRACE(where);
      const Vector3 at = made->Position();
      for (float tilt : {0.f, 12.f, -20.f})
        for (float x = -24; x <= 24; x += 1.5f)
          for (float z = -32; z <= 32; z += 0.7f) {
            const Vector3 up = Quaternion::Euler({tilt, 0, tilt * 0.5f}) * Vector3::Up();
            const Vector3 from = at + Vector3{x, 1.5f, z} + up * 10.f;
            RaycastHit byFaces, byRay;
            const bool faces = GroundSurface::Raycast(from, -up, byFaces, 100.f, ground);
            const bool ray = Physics::Raycast(from, -up, byRay, 100.f, ground);
            if (ray && byRay.normal.y < 0.5f) {
              ++clipped;
              continue;
            }
            ASSERT_EQ(faces, ray) << "x " << x << " z " << z << " tilt " << tilt;
            if (!ray) continue;
            ++compared;
            ASSERT_LT(Vector3::Distance(byFaces.point, byRay.point), 1e-3f) << "x " << x << " z " << z;
            ASSERT_GT(Vector3::Dot(byFaces.normal, byRay.normal), 0.99999f) << "x " << x << " z " << z;
            ASSERT_NEAR(byFaces.distance, byRay.distance, 1e-3f);
          }
    };
    compareAll("where it was made");
    made->SetPosition({0.5f, -0.25f, -17.3f});
    compareAll("moved");
    made->SetRotation(Quaternion::Euler({0, 0, 4}));
    compareAll("turned");
    EXPECT_GT(compared, 10 * clipped) << "most rays meet a top face first";
    Destroy(made);
    host.Tick();
  }
  EXPECT_TRUE(host.Errors().empty());
}

}  // namespace
}  // namespace kg

namespace kg {
namespace {

// In the level: the waves walk over the scrolling slopes and jump onto the vessel's line near it.
TEST(GroundTiles, EnemiesKeepToTheGroundAndJumpOntoTheLine) {
  test::BattleHost host;
  // Heavies walk slowly enough to finish their jump before they reach the vessel and blow up.
  WaveSpec heavies;
  heavies.speed = 1;
  heavies.rows = {{"heavy", 3, 0, 4}};
  host.Start({}, {heavies});
  GameManager::instance->IsBlockMerge = true;  // the hero outlives their shots, so the game goes on
  float highest = 0;
  bool jumped = false;
  for (int frame = 0; frame < 60 * 120 && !jumped; ++frame) {
    host.Tick();
    for (GroundPos* g : FindObjectsOfType<GroundPos>()) {
      Vector3 p = g->gameObject()->Position();

      if (g->stickToGround) {
        if (!g->hit.collider) continue;  // not placed yet
        EXPECT_GE(p.y, 0.15f) << "never below the ground";
        highest = std::max(highest, p.y);
      } else if (!g->jumpTween.IsActive()) {
        EXPECT_NEAR(p.x, 0.f, 1e-4f);
        EXPECT_NEAR(p.y, 1.f, 1e-4f);
        jumped = true;
      }
    }
  }
  EXPECT_GT(highest, 0.6f) << "a ridge lifted some enemy above the flat ground's 0.2";
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(host.Errors().empty());
}

}  // namespace
}  // namespace kg
