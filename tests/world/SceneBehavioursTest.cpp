// Small scene behaviours: start triggers out of step, ragdoll pushes, timed removal, event relays
// and the billboard's orientation.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/engine/Engine.h"
#include "world/ExplodeScript.h"
#include "world/SceneBehaviours.h"

namespace kg {
namespace {

using test::TestHost;

// Builds inside a construction scope, so the fields are set before the behaviour wakes.
template <class T>
T* Made(TestHost& host, const std::function<void(T&)>& setUp, GameObject* object = nullptr) {
  // An object passed in already exists outside the scope, so only its new component is held back.
  // With null, the object is created inside the scope too.
  host.engine().BeginConstruction();
  if (!object) object = GameObject::Create("object");
  T* made = object->AddComponent<T>();
  setUp(*made);
  host.engine().EndConstruction();
  return made;
}

// The trigger may come at any moment of the first second, so the wait is 1.05 seconds. Dead and
// SetSpeed must reach the Animator at once, as no tick follows them.
TEST(UnitAnimator, SetsTheStartTriggerWithinASecondAndNoneWhenEmpty) {
  TestHost host;
  GameObject* unit = GameObject::Create("unit");
  Animator* animator = unit->AddComponent<Animator>();
  Made<UnitAnimator>(
      host, [](UnitAnimator& a) { a.startAnimation = "run"; }, unit);
  GameObject* idle = GameObject::Create("idle");
  Animator* quiet = idle->AddComponent<Animator>();
  // Added without Made because no field needs setting: the default start animation is the case
  // under test.
  UnitAnimator* plain = idle->AddComponent<UnitAnimator>();
  host.Seconds(1.05f);
  EXPECT_EQ(animator->LastTrigger(), "run");
  EXPECT_EQ(quiet->LastTrigger(), "");
  plain->Dead();
  EXPECT_EQ(quiet->LastTrigger(), "dead");
  plain->SetSpeed(1.5f);
  EXPECT_EQ(quiet->GetFloat("speed"), 1.5f);
}

// The vector (0, 3, 4) has length 5 and unit direction (0, 0.6, 0.8), so the expected 12 and 16
// mean a speed of 20 whatever the input's length. The zero case runs first and must leave the body
// at rest, or the later sums would be off. No tick runs, so only the push changes the velocity.
TEST(RagdollForce, PushesAlongTheUnitDirectionAndNotAtAllForAZeroOne) {
  TestHost host;
  auto* body = GameObject::Create("hips")->AddComponent<Rigidbody>();
  auto* ragdoll = GameObject::Create("ragdoll")->AddComponent<RagdollForce>();
  ragdoll->center = body;
  ragdoll->Force({0, 0, 0});
  EXPECT_EQ(body->velocity, Vector3::Zero());
  ragdoll->Force({0, 3, 4});
  EXPECT_NEAR(body->velocity.y, 12.f, 1e-4f);
  EXPECT_NEAR(body->velocity.z, 16.f, 1e-4f);
}

TEST(TimedRemoval, EffectsAndDebrisGoAfterTheirDelayOfGameTime) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> add;
    float delay;
  } cases[] = {
      {"DestroyDelay with its defaults", [](GameObject* o) { o->AddComponent<DestroyDelay>(); }, 10.f},
      {"ExplodeScript", [](GameObject* o) { o->AddComponent<ExplodeScript>(); }, 2.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHost host;
    // A Ref can still be asked whether the object lives after it has been destroyed.
    Ref<GameObject> o = GameObject::Create("effect");
    c.add(o.Get());
    // For a delay of 10, game time stops at 9.9, stays there through the pause, then reaches 10.1.
    host.Seconds(c.delay - 0.1f);
    EXPECT_TRUE(o.IsAlive());
    host.engine().clock().timeScale = 0;
    host.Seconds(5.f);
    EXPECT_TRUE(o.IsAlive()) << "the timer stands still in a pause";
    host.engine().clock().timeScale = 1;
    host.Seconds(0.2f);
    EXPECT_FALSE(o.IsAlive());
  }
}

TEST(DestroyDelay, HidesInsteadAndStartsOverWhenShownAgain) {
  TestHost host;
  auto* d = Made<DestroyDelay>(host, [](DestroyDelay& x) {
    x.hide = true;
    x.delay = 2;
  });
  // Hiding keeps the object alive, so a plain pointer is enough here.
  GameObject* o = d->gameObject();
  host.Seconds(2.1f);
  EXPECT_FALSE(o->ActiveSelf());
  o->SetActive(true);
  // One second after reshowing is inside the new delay of 2; the next 1.1 seconds pass it at 2.1.
  host.Seconds(1.f);
  EXPECT_TRUE(o->ActiveSelf());
  host.Seconds(1.1f);
  EXPECT_FALSE(o->ActiveSelf());
}

// The checks fall at 1.9, 2.1 and 2.6 seconds, on either side of the change at 2 and past the
// removal at 2.5. The default delay of 10 plays no part in this mode.
TEST(DestroyDelay, AFallingBodyPassesThroughAfterTwoSecondsAndGoesHalfASecondLater) {
  TestHost host;
  GameObject* o = GameObject::Create("rock");
  auto* collider = o->AddComponent<BoxCollider>();
  Made<DestroyDelay>(
      host, [](DestroyDelay& x) { x.rbFall = true; }, o);
  Ref<GameObject> alive = o;
  host.Seconds(1.9f);
  EXPECT_FALSE(collider->isTrigger);
  host.Seconds(0.2f);
  EXPECT_TRUE(collider->isTrigger);
  EXPECT_TRUE(alive.IsAlive());
  host.Seconds(0.5f);
  EXPECT_FALSE(alive.IsAlive());
}

TEST(SceneEvents, RelaysRaiseTheirEventAndDestroyNothing) {
  TestHost host;
  auto* relay = GameObject::Create("relay")->AddComponent<DestroyObject>();
  auto* anim = GameObject::Create("anim")->AddComponent<AnimationEvents>();
  int raised = 0;
  relay->myEvent.AddListener(relay, [&] { ++raised; });
  // Adding 10 rather than 1 keeps the relays apart: 11 is reached only if each listener ran once.
  anim->myEvent.AddListener(anim, [&] { raised += 10; });
  relay->PlayEvent();
  anim->PlayEvent();
  host.Tick();
  EXPECT_EQ(raised, 11);
  EXPECT_FALSE(relay->gameObject()->IsDestroyed());
}

TEST(Billboard, StaysNearlyUnrotatedWhateverItsParentDoes) {
  TestHost host;
  GameObject* cam = GameObject::Create("camera");
  cam->AddComponent<Camera>();
  cam->SetRotation(Quaternion::Euler({40, 0, 0}));
  GameObject* unit = GameObject::Create("unit");
  unit->SetRotation(Quaternion::Euler({10, 120, -30}));
  GameObject* bar = GameObject::Create("bar", unit);
  bar->AddComponent<Billboard>();
  host.Tick();
  Vector3 e = bar->Rotation().EulerAngles();
  // 20 is half the camera's pitch of 40, so the sine equals the x component of the camera's
  // quaternion, here read as an angle in degrees.
  EXPECT_NEAR(e.x, std::sin(20.f * Mathf::Deg2Rad), 1e-3f);  // about 0.34 degrees
  // Euler angles may wrap, so 359.9999 has to count as close to zero.
  EXPECT_NEAR(std::min(e.y, 360.f - e.y), 0.f, 1e-3f);
  EXPECT_NEAR(std::min(e.z, 360.f - e.z), 0.f, 1e-3f);
}

}  // namespace
}  // namespace kg
