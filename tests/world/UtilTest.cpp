// The shared instance and delayed calls owned by their hosts.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "world/Util.h"

namespace kg {
namespace {

using test::TestHost;
// An empty behaviour is enough to own delayed calls, because only its lifetime matters to them.
struct Host : Behaviour {};

TEST(Util, TheFirstDelayedCallMakesOneSharedObjectThatSurvivesSceneLoads) {
  TestHost host;
  host.engine().RegisterScene("a", [] {});
  host.engine().RegisterScene("b", [] {});
  host.engine().Boot(0);
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  // The call itself does nothing; it is made for its side effect of creating the shared object.
  Util::DelayCall(h, 0, [] {});
  ASSERT_TRUE(Util::instance);
  EXPECT_EQ(Util::instance->gameObject()->Name(), "Util");
  Ref<Util> first = Util::instance;
  SceneManager::LoadScene(1);
  // The load takes effect during the tick, so the shared object is checked after it, and a new
  // host is made in the new scene.
  host.Tick();
  EXPECT_TRUE(first.IsAlive());
  auto* h2 = GameObject::Create("h2")->AddComponent<Host>();
  Util::DelayCall(h2, 0, [] {});
  EXPECT_EQ(FindObjectsOfType<Util>().size(), 1u);
}

TEST(Util, TwoInTheSceneAreReportedDestroyedAndReplaced) {
  TestHost host;
  auto* a = GameObject::Create("a")->AddComponent<Util>();
  auto* b = GameObject::Create("b")->AddComponent<Util>();
  // Finding two, Instance keeps neither: it logs one error, destroys both and returns a third.
  Util& made = Util::Instance();
  EXPECT_NE(&made, a);
  EXPECT_NE(&made, b);
  EXPECT_EQ(host.Errors(),
            std::vector<std::string>{"Have more that one Util in scene. But this is Singleton! Check project."});
  // Destroyed objects go at the end of the frame, so the count is right only after a tick.
  host.Tick();
  EXPECT_EQ(FindObjectsOfType<Util>().size(), 1u);
}

TEST(Util, CallsOfGoneHostsAreDroppedSilentlyAndNeverRunInsideDelayCall) {
  TestHost host;
  int runs = 0;
  // Three kinds of host are tried: a reference never set, one whose object has been destroyed, and
  // a living one. Only the last may run its call.
  Util::DelayCall(Ref<Behaviour>(), 0, [&] { ++runs; });
  GameObject* o = GameObject::Create("o");
  Ref<Behaviour> gone = o->AddComponent<Host>();
  Destroy(o);
  host.Tick();
  Util::DelayCall(gone, 0, [&] { ++runs; });
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  Util::DelayCall(h, 0, [&] { ++runs; });
  // Even a delay of 0 waits for a later frame, so callers can rely on DelayCall returning first.
  EXPECT_EQ(runs, 0);
  // Extra frames show that the call runs once and does not repeat.
  host.Tick(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(host.Errors().empty());
}

TEST(Util, ConfigureRagdollPositionCopiesPosesByNameFirstMatchWins) {
  TestHost host;
  GameObject* rag = GameObject::Create("root");
  GameObject* arm = GameObject::Create("arm", rag);
  GameObject* src = GameObject::Create("root");
  GameObject::Create("arm", src)->SetPosition({1, 2, 3});
  // The second "arm" is a decoy: if later matches overwrote earlier ones, the ragdoll's arm would
  // end at (9, 9, 9).
  GameObject::Create("arm", src)->SetPosition({9, 9, 9});
  src->SetPosition({0, 0, 0});
  Util::Instance().ConfigureRagdollPosition(rag, src);
  EXPECT_EQ(arm->Position(), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace kg
