// Physics as the game uses it: falling and landing on the ground, trigger entries, ray casts against
// layers and slopes, and taps cast into the world.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/Physics.h"
#include "platform/Presentation.h"

namespace kg {
namespace {

using test::TestHost;

struct Contacts : Behaviour {
  int triggers = 0, collisions = 0, taps = 0;
  Vector3 lastNormal;
  std::string lastOther;
  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    lastOther = other.gameObject()->Name();
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    lastNormal = c.normal;
    lastOther = c.gameObject->Name();
  }
  void OnTap() override { ++taps; }
};

GameObject* Ground(Vector3 at, Vector3 euler = {}) {
  GameObject* g = GameObject::Create("ground");
  g->SetLayer(Layers::NameToLayer("Ground"));
  g->SetPosition(at);
  g->SetRotation(Quaternion::Euler(euler));
  g->AddComponent<BoxCollider>()->size = {20, 1, 20};
  return g;
}

TEST(Physics, ABodyFallsLandsOnTheGroundOnceAndStays) {
  TestHost host;
  Ground({0, -0.5f, 0});
  GameObject* ball = GameObject::Create("ball");
  ball->SetPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* body = ball->AddComponent<Rigidbody>();
  body->contactMask = Layers::Mask({"Ground"});
  auto* seen = ball->AddComponent<Contacts>();
  host.Seconds(3.f);
  EXPECT_EQ(seen->collisions, 1);
  EXPECT_EQ(seen->lastOther, "ground");
  EXPECT_NEAR(seen->lastNormal.y, 1.f, 1e-3);
  EXPECT_NEAR(ball->Position().y, 0.25f, 0.05f);
}

TEST(Physics, ImpulsesChangeVelocityByTheirMass) {
  TestHost host;
  auto* body = GameObject::Create("b")->AddComponent<Rigidbody>();
  body->mass = 2;
  body->AddForce({0, 10, 0});
  body->AddTorque({0, 90, 0});
  EXPECT_EQ(body->velocity, (Vector3{0, 5, 0}));
  EXPECT_EQ(body->angularVelocity, (Vector3{0, 45, 0}));
}

TEST(Physics, TriggersFireOnEnteringButNotForObjectsThatAppearInside) {
  TestHost host;
  GameObject* shield = GameObject::Create("Shield");
  shield->SetLayer(Layers::NameToLayer("Shield"));
  auto* zone = shield->AddComponent<SphereCollider>();
  zone->radius = 5;
  zone->isTrigger = true;
  auto make = [](const char* name, Vector3 at) {
    GameObject* b = GameObject::Create(name);
    b->SetPosition(at);
    auto* c = b->AddComponent<SphereCollider>();
    c->radius = 0.1f;
    c->isTrigger = true;
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->contactMask = Layers::Mask({"Shield"});
    return b->AddComponent<Contacts>();
  };
  Contacts* outside = make("outside", {0, 0, 10});
  Contacts* inside = make("inside", {0, 0, 1});
  host.Tick();
  for (int i = 0; i < 60; ++i) {
    outside->gameObject()->SetPosition(outside->gameObject()->Position() + Vector3{0, 0, -0.2f});
    inside->gameObject()->SetPosition(inside->gameObject()->Position() + Vector3{0, 0, 0.2f});
    host.Tick();
  }
  EXPECT_EQ(outside->triggers, 1);
  EXPECT_EQ(outside->lastOther, "Shield");
  EXPECT_EQ(inside->triggers, 0);
}

TEST(Physics, RaysHitOnlyTheirLayersAndFindSlopes) {
  TestHost host;
  Ground({0, 0, 0}, {30, 0, 0});
  GameObject* wall = GameObject::Create("wall");
  wall->SetPosition({0, 5, 0});
  wall->AddComponent<BoxCollider>();
  host.Tick();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, Layers::Mask({"Ground"})));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "ground");
  Vector3 slopeUp = Quaternion::Euler({30, 0, 0}) * Vector3::Up();
  EXPECT_NEAR(Vector3::Dot(hit.normal, slopeUp), 1.f, 1e-4);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, Layers::Everything));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "wall");
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Up(), hit, 100, Layers::Everything));
  EXPECT_FALSE(Physics::Raycast({0, 200, 0}, Vector3::Down(), hit, 100, Layers::Everything)) << "out of reach";
}

TEST(Physics, ATapThatNoWidgetTookReachesTheTappedObject) {
  TestHost host;
  GameObject* eye = GameObject::Create("camera");
  eye->SetPosition({0, 0, -10});
  eye->AddComponent<Camera>();
  GameObject* target = GameObject::Create("coin");
  target->AddComponent<SphereCollider>()->radius = 1;
  auto* seen = target->AddComponent<Contacts>();
  Screen& screen = host.engine().screen();
  host.engine().input().QueuePointerDown({screen.width / 2.f, screen.height / 2.f});
  host.Tick();
  EXPECT_EQ(seen->taps, 1);
  host.engine().input().QueuePointerDown({10, 10});
  host.Tick();
  EXPECT_EQ(seen->taps, 1) << "a tap beside it misses";
}

}  // namespace
}  // namespace kg

namespace kg {
namespace {

TEST(Physics, AColliderFollowsItsObjectToANewLayer) {
  test::TestHost host;
  GameObject* box = GameObject::Create("box");
  box->AddComponent<BoxCollider>();
  RaycastHit hit;
  uint32_t ground = Layers::Mask({"Ground"});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, ground));
  box->SetLayer(Layers::NameToLayer("Ground"));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, ground));
}

}  // namespace
}  // namespace kg
