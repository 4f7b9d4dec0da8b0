// Physics as the game uses it: falling and landing on the ground, trigger entries, ray casts against
// layers and slopes, taps cast into the world; the broad phase against the exact tests, and sleep.
#include <gtest/gtest.h>

#include <set>

#include "TestHost.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"

namespace kg {
namespace {

using test::TestHost;

// Drives the physics world by ticking a host or engine and checks what colliders, bodies and ray
// casts report. Contacts and Toucher are behaviours put on an object beside its collider; they
// record the callbacks, and the tests read the records after ticking. Field builds a random scene
// in which the world's answers are compared with a plain loop over the colliders' own tests. Sleep
// is a fixture whose ball has already come to rest on the ground. Each test makes its host or
// engine before its first object.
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

// Remembers every collider it is told it touches.
struct Toucher : Behaviour {
  // A set compares directly with the expected colliders, whatever order the entries were reported
  // in.
  std::set<const Collider*> met;
  void OnTriggerEnter(Collider& other) override { met.insert(&other); }
};

// A kinematic trigger sphere that looks for contacts on the ground's layer and remembers them.
Toucher* GroundProbe() {
  GameObject* probe = GameObject::Create("probe");
  probe->AddComponent<SphereCollider>()->isTrigger = true;
  auto* body = probe->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->contactMask = Layers::Mask({"Ground"});
  return probe->AddComponent<Toucher>();
}

// The box is 1 thick and centred on the given point, so a ground placed at y -0.5 has its top face
// at y 0, and a ball of radius 0.25 rests on it at y 0.25.
GameObject* Ground(Vector3 at, Vector3 euler = {}) {
  GameObject* g = GameObject::Create("ground");
  g->SetLayer(Layers::NameToLayer("Ground"));
  g->SetPosition(at);
  g->SetRotation(Quaternion::Euler(euler));
  g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  return g;
}

TEST(Physics, ABodyFallsLandsOnTheGroundOnceAndStays) {
  TestHost host;
  Ground({0, -0.5f, 0});
  GameObject* ball = GameObject::Create("ball");
  ball->SetPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->contactMask = Layers::Mask({"Ground"});
  auto* seen = ball->AddComponent<Contacts>();
  host.Seconds(3.f);
  // The ball goes on touching the ground after it lands, so a count of 1 shows that a lasting
  // contact is not reported again each step.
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
  // No tick runs in between: the impulse changes the velocity at once, 10 / 2 = 5. The torque is
  // divided by the same mass, 90 / 2 = 45, without regard to any shape.
  EXPECT_EQ(body->velocity, (Vector3{0, 5, 0}));
  EXPECT_EQ(body->angularVelocity, (Vector3{0, 45, 0}));
}

// Each step turns a spinning body by its spin over the step's time, whatever it spun by before.
TEST(Physics, ASpinningBodyTurnsByItsSpinOfTheMomentEachStep) {
  TestHost host;
  GameObject* o = GameObject::Create("spinner");
  auto* body = o->AddComponent<Rigidbody>();
  body->useGravity = false;
  Quaternion expected = o->Rotation();
  const Vector3 spins[] = {{0, 90, 0}, {0, 90, 0}, {90, 0, 0}, {0, 0, 0}, {0, 90, 0}};
  for (const Vector3& spin : spins) {
    body->angularVelocity = spin;
    host.Tick(3);
    const float speed = spin.Magnitude();
    for (int i = 0; i < 3 && speed > 1e-4f; ++i)
      expected = Quaternion::AngleAxis(speed * (1.f / 60.f), spin) * expected;
    EXPECT_TRUE(SameBits(o->Rotation(), expected)) << spin.x << " " << spin.y << " " << spin.z;
  }
}

TEST(Physics, TriggersFireOnEnteringButNotForObjectsThatAppearInside) {
  TestHost host;
  GameObject* shield = GameObject::Create("Shield");
  shield->SetLayer(Layers::NameToLayer("Shield"));
  auto* zone = shield->AddComponent<SphereCollider>();
  zone->SetRadius(5);
  zone->isTrigger = true;
  auto make = [](const char* name, Vector3 at) {
    GameObject* b = GameObject::Create(name);
    b->SetPosition(at);
    auto* c = b->AddComponent<SphereCollider>();
    c->SetRadius(0.1f);
    c->isTrigger = true;
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->contactMask = Layers::Mask({"Shield"});
    return b->AddComponent<Contacts>();
  };
  Contacts* outside = make("outside", {0, 0, 10});
  Contacts* inside = make("inside", {0, 0, 1});
  // This tick lets the world see both objects where they were made. One already lies within the
  // zone's radius of 5, and that first overlap must not count as an entry.
  host.Tick();
  // Sixty steps of 0.2 move each object by 12. The outer one goes from z 10 to -2 and crosses the
  // zone's edge near 5.1, the sum of the radii; the inner one goes from 1 to 13 and only leaves.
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
  // The normal of the tilted top face is the up vector turned as the ground is, so a dot product
  // near 1 means the hit reported the slope and not plain up.
  Vector3 slopeUp = Quaternion::Euler({30, 0, 0}) * Vector3::Up();
  EXPECT_NEAR(Vector3::Dot(hit.normal, slopeUp), 1.f, 1e-4);
  // The same ray with every layer allowed stops at the wall, which stands above the ground at y 5;
  // the cast before passed through it because of the mask.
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
  target->AddComponent<SphereCollider>()->SetRadius(1);
  auto* seen = target->AddComponent<Contacts>();
  Screen& screen = host.engine().screen();
  // The camera and the target both lie on the z axis, so the middle of the screen points straight
  // at the target. The tap is only queued here and takes effect in the tick.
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
  // The ray is long enough to reach the box, from y 5 down to -5, so only the layer can make it
  // miss.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, ground));
  box->SetLayer(Layers::NameToLayer("Ground"));
  // No tick runs after the layer change, so the next query must already see it.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, ground));
}

}  // namespace
}  // namespace kg

namespace kg {
namespace {

// A field of boxes and spheres of every size and turn, some under two scaled and turned parents that
// move (and turn, or not) between the probes, so cached bounds must follow. Each parent holds a long run of consecutive
// pieces (as a ground tile holds its boxes: the world tests such a run's joint bounds first), one with a
// hole where a piece was switched off, and the first parent a few more pieces among the others.
struct Field {
  // The seed is fixed, so a failure comes back with the same scene. Every size, place and turn is
  // drawn from this one sequence; an added or reordered draw changes all that follow.
  RandomGenerator random{7};
  GameObject* parents[2] = {};
  std::vector<Collider*> colliders;  // in the order registered, as the world keeps them

  float In(float a, float b) { return random.Range(a, b); }
  // The braces matter: they evaluate the three draws from left to right, while the order of plain
  // function arguments is up to the compiler.
  Vector3 Point(float reach) { return {In(-reach, reach), In(-reach, reach), In(-reach, reach)}; }
  Quaternion Turn() { return Quaternion::Euler({In(0, 360), In(0, 360), In(0, 360)}); }

  GameObject* ParentOf(int piece) {
    if (piece < 20) return parents[0];
    if (piece >= 30 && piece < 45) return parents[1];
    return piece % 3 == 0 ? parents[0] : nullptr;
  }
  Field() {
    for (GameObject*& parent : parents) {
      parent = GameObject::Create("parent");
      parent->SetLocalScale({1.5f, 0.7f, 1.2f});
      parent->SetRotation(Turn());
    }
    for (int i = 0; i < 60; ++i) {
      GameObject* o = GameObject::Create("piece" + std::to_string(i), ParentOf(i));
      o->SetLayer(Layers::NameToLayer("Ground"));
      o->SetLocalPosition(Point(10));
      o->SetLocalRotation(Turn());
      o->SetLocalScale({In(0.3f, 2), In(0.3f, 2), In(0.3f, 2)});
      Collider* c;
      if (i % 2 == 0) {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({In(0.1f, 6), In(0.1f, 6), In(0.1f, 6)});
        c = box;
      } else {
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(In(0.1f, 3));
        c = sphere;
      }
      c->SetCenter(Point(1));
      c->isTrigger = i % 7 == 0;
      colliders.push_back(c);
    }
    colliders[8]->SetEnabled(false);
    colliders.erase(colliders.begin() + 8);
  }
  // Every third move turns the parents too; the others only move them (their pieces' bounds move
  // along), and every third of those also moves one piece of its own.
  void Move(int trial) {
    for (GameObject* parent : parents) {
      parent->SetPosition(Point(3));
      if (trial % 3 == 0) parent->SetRotation(Turn());
    }
    if (trial % 3 == 2) colliders[static_cast<size_t>(random.Range(0, 59))]->gameObject()->SetLocalPosition(Point(10));
  }
};

TEST(Physics, TheBroadPhaseFindsExactlyWhatTheExactTestsFind) {
  test::TestHost host;
  Field field;
  Toucher* toucher = GroundProbe();
  GameObject* probe = toucher->gameObject();
  auto* sphere = probe->GetComponent<SphereCollider>();
  const uint32_t ground = Layers::Mask({"Ground"});
  int rayHits = 0, contacts = 0;
  for (int trial = 0; trial < 300; ++trial) {
    field.Move(trial);
    // A ray: the nearest solid hit, the later collider winning a tie, as the exact tests give it.
    Vector3 origin = field.Point(15), direction = field.Point(1), unit = direction.Normalized();
    float length = field.In(1, 40);
    const Collider* nearest = nullptr;
    float best = length;
    for (const Collider* c : field.colliders) {
      Vector3 normal;
      float t = c->isTrigger ? -1 : c->Raycast(origin, unit, normal);
      if (t >= 0 && t <= best) nearest = c, best = t;
    }
    RaycastHit hit;
    bool found = Physics::Raycast(origin, direction, hit, length, ground);
    ASSERT_EQ(found, nearest != nullptr) << "ray " << trial;
    if (found) {
      EXPECT_EQ(hit.collider, nearest) << "ray " << trial;
      EXPECT_EQ(hit.distance, best) << "ray " << trial;
      ++rayHits;
    }
    // A probe appearing somewhere: it enters exactly the colliders it overlaps.
    probe->SetPosition({0, 1000, 0});
    host.Tick();
    toucher->met.clear();
    sphere->SetRadius(field.In(0.05f, 4));
    probe->SetPosition(field.Point(12));
    host.Tick();
    std::set<const Collider*> expected;
    Vector3 c = sphere->WorldCenter();
    for (const Collider* other : field.colliders)
      if (Vector3::Distance(c, other->ClosestPoint(c)) < sphere->BoundingRadius()) expected.insert(other);
    EXPECT_EQ(toucher->met, expected) << "probe " << trial;
    contacts += static_cast<int>(expected.size());
  }
  EXPECT_GT(rayHits, 50) << "the field is hit often enough to mean something";
  EXPECT_GT(contacts, 100);
}

struct Sleep : ::testing::Test {
  test::TestHost host;
  // Members are initialised in the order they are declared, so the host must stay above the ground
  // that is created here.
  GameObject* ground = Ground({0, -0.5f, 0});
  GameObject* ball = nullptr;
  SphereCollider* collider = nullptr;
  Rigidbody* body = nullptr;
  Contacts* seen = nullptr;

  Rigidbody* Ball(const char* name, Vector3 at, const char* layer, uint32_t mask) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(Layers::NameToLayer(layer));
    o->SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* b = o->AddComponent<Rigidbody>();
    b->contactMask = mask;
    return b;
  }
  // Besides the framework, the table test below calls this for each case, so it has to set every
  // pointer again except ground, which the caller renews first.
  void SetUp() override {
    body = Ball("ball", {0, 1, 0}, "Pickups", Layers::Mask({"Ground"}));
    ball = body->gameObject();
    collider = ball->GetComponent<SphereCollider>();
    // Added before the first tick, so the landing is counted and each test starts with one
    // collision.
    seen = ball->AddComponent<Contacts>();
    host.Seconds(2.f);
  }
};

TEST_F(Sleep, ABodyAtRestSleepsWhereItLandedThroughTheGroundsOwnMoves) {
  ASSERT_TRUE(body->IsSleeping());
  Vector3 rest = ball->Position();
  EXPECT_NEAR(rest.y, 0.25f, 0.01f);
  // Ground moved by its transform (as the scrolling world is) does not wake a sleeper.
  ground->SetPosition({0, -0.5f, 3});
  // The slab is 20 long, so after a shift of 3 it spans z -7 to 13 and still lies under the ball,
  // with its top at the same height.
  host.Tick(30);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(ball->Position(), rest);
  EXPECT_EQ(seen->collisions, 1);
}

TEST_F(Sleep, ASleeperWakesWhenPushedMovedUncoveredOrHit) {
  enum Then { Rests, Falls };
  struct Case {
    const char* what;
    std::function<void(Sleep&)> act;
    Then then;
    int collisions;  // a contact that lasted through the sleep does not enter again
  };
  // Each count includes the first landing. An impulse upwards or a move to y 1 ends the contact,
  // so the ball lands a second time and the count is 2; a sideways velocity keeps it on the
  // ground, so the count stays 1.
  const Case cases[] = {
      {"an impulse",
       [](Sleep& t) {
         t.body->AddForce({0, 3, 0});
       },
       Rests, 2},
      {"a new velocity",
       [](Sleep& t) {
         t.body->velocity = {2, 0, 0};
       },
       Rests, 1},
      {"a move from outside",
       [](Sleep& t) {
         t.ball->SetPosition({1, 1, 1});
       },
       Rests, 2},
      {"the loss of its ground", [](Sleep& t) { Destroy(t.ground); }, Falls, 1},
      {"its collider turned into a trigger", [](Sleep& t) { t.collider->isTrigger = true; }, Falls, 1},
      {"an awake body landing on it",
       [](Sleep& t) {
         // Only the faller's mask names the other's layer; the ball's own mask holds just the
         // ground. The contact must still wake the ball and be reported to it.
         t.Ball("faller", {0, 2, 0}, "Default", Layers::Mask({"Ground", "Pickups"}));
       },
       Rests, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Restart();
    // The ground has to exist before SetUp(), which lets the ball fall for two seconds and needs
    // something for it to land on.
    ground = Ground({0, -0.5f, 0});
    SetUp();
    ASSERT_TRUE(body->IsSleeping());
    c.act(*this);
    bool woke = false;
    for (int frame = 0; frame < 60; ++frame) {
      host.Tick();
      // Collected on every frame, because a ball that woke may be asleep again by the last one.
      woke |= !body->IsSleeping();
    }
    EXPECT_TRUE(woke);
    if (c.then == Rests)
      EXPECT_NEAR(ball->Position().y, 0.25f, 0.01f) << "it is on the ground again";
    else
      EXPECT_LT(ball->Position().y, 0.f) << "it fell";
    EXPECT_EQ(seen->collisions, c.collisions);
  }
}

TEST(Physics, ADecorativeBodyFallsOnlyWhereSomethingIsDrawn) {
  for (bool rendered : {true, false}) {
    SCOPED_TRACE(rendered ? "drawn" : "headless");
    Engine::Config config;
    config.rendered = rendered;
    Engine engine(config);
    GameObject* casing = GameObject::Create("casing");
    casing->SetPosition({0, 5, 0});
    casing->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* body = casing->AddComponent<Rigidbody>();
    body->decorative = true;
    for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60.f);
    if (rendered)
      EXPECT_LT(casing->Position().y, 5.f);
    else
      EXPECT_EQ(casing->Position().y, 5.f);
    // Switched off and on again as a body that matters, it falls wherever it is.
    const float before = casing->Position().y;
    casing->SetActive(false);
    body->decorative = false;
    casing->SetActive(true);
    for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60.f);
    EXPECT_LT(casing->Position().y, before);
    Destroy(casing);
    engine.Tick(1.f / 60.f);
  }
}

// A tile that scrolls every frame, whose box nothing else looks at (as no one draws the headless
// ground): each step's contacts and rays must see the box where it is now, not where it was when the
// broad phase last looked.
TEST(Physics, ContactsAndRaysFindABoxWhoseParentMovedEveryStep) {
  test::TestHost host;
  GameObject* tile = GameObject::Create("tile");
  GameObject* part = GameObject::Create("part", tile);
  part->SetLayer(Layers::NameToLayer("Ground"));
  part->AddComponent<BoxCollider>();
  Toucher* toucher = GroundProbe();
  GameObject* probe = toucher->gameObject();
  probe->SetPosition({0, 100, 0});
  probe->GetComponent<SphereCollider>()->SetRadius(0.2f);
  const uint32_t ground = Layers::Mask({"Ground"});
  for (float z : {10.f, 20.f, 30.f}) {
    tile->SetPosition({0, 0, z});
    host.Tick();  // the probe's contacts are looked for, far above the box
  }
  tile->SetPosition({0, 0, 40});
  probe->SetPosition({0, 0, 40});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 40}, Vector3::Down(), hit, 10, ground));
  tile->SetPosition({0, 0, 50});
  probe->SetPosition({0, 0, 50});
  host.Tick();
  EXPECT_EQ(toucher->met.size(), 1u) << "the probe enters the box where it stands now";
}

TEST(Physics, ABodyDeepInsideABoxLeavesThroughTheNearestFace) {
  test::TestHost host;
  GameObject* slab = GameObject::Create("slab");
  slab->SetLayer(Layers::NameToLayer("Ground"));
  slab->SetPosition({0, -2, 0});
  slab->AddComponent<BoxCollider>()->SetSize({20, 4, 20});
  GameObject* ball = GameObject::Create("ball");
  ball->SetPosition({9, -0.2f, 0});  // near the top face, far from the box's centre
  ball->AddComponent<SphereCollider>()->SetRadius(0.05f);
  ball->AddComponent<Rigidbody>()->contactMask = Layers::Mask({"Ground"});
  // The slab's top is at y 0 and its side at x 10, so the ball's centre is 0.2 below the top but 1
  // from the side. It must leave upwards within this single tick, to its radius of 0.05 above the
  // face, with x still 9. A push away from the box's centre would have gone mostly sideways.
  host.Tick();
  EXPECT_NEAR(ball->Position().y, 0.05f, 0.01f);
  EXPECT_NEAR(ball->Position().x, 9.f, 1e-3f);
}

}  // namespace
}  // namespace kg
