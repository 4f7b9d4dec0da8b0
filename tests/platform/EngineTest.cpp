// The engine guarantees the game relies on: callback order, destruction at the end of the frame,
// dead handles, errors caught per callback, waits and tweens, scene loads.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

#include "TestHost.h"
#include "platform/engine/CreationList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"

namespace kg {
namespace {

using test::TestHost;

// Writes each callback it receives into a shared journal.
struct Journal : Behaviour {
  // The journal vector belongs to the test and is only pointed to. Several behaviours share one,
  // which shows their order relative to each other.
  Journal(std::vector<std::string>* journal, std::string name) : out(journal), tag(std::move(name)) {}
  std::vector<std::string>* out;
  std::string tag;
  void Note(const std::string& what) { out->push_back(tag + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

Journal* AddJournal(GameObject* o, std::vector<std::string>& out, std::string tag) {
  // The vector and the tag go through the constructor because Awake and OnEnable run inside
  // AddComponent on an active object, before a field could be set from outside.
  return o->AddComponent<Journal>(&out, std::move(tag));
}

TEST(Lifecycle, CallbacksRunInFrameOrderAndEndWithDestruction) {
  TestHost host;
  std::vector<std::string> log;
  GameObject* o = GameObject::Create("a");
  AddJournal(o, log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  host.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  log.clear();
  o->SetActive(false);
  // A frame while inactive adds nothing to the log. Switching off and on runs OnDisable and
  // OnEnable at once, with no second Awake or Start.
  host.Tick();
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
  log.clear();
  Destroy(o);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  host.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, UpdatesFollowCreationOrderAndNewcomersStartNextFrame) {
  TestHost host;
  std::vector<std::string> log;
  struct Spawner : Journal {
    using Journal::Journal;
    void Update() override {
      Journal::Update();
      // Creates the newcomer in the middle of the first frame's updates, once only. It must
      // neither start nor update in that same frame.
      if (!spawned) AddJournal(GameObject::Create("late"), *out, "late"), spawned = true;
    }
    bool spawned = false;
  };
  GameObject::Create("s")->AddComponent<Spawner>(&log, "s");
  AddJournal(GameObject::Create("b"), log, "b");
  host.Tick();
  // Drops the first frame, so the list below is the newcomer's first full one: starts come first,
  // then every Update in creation order, then every LateUpdate.
  log.clear();
  host.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "s.Update", "b.Update", "late.Update", "s.LateUpdate",
                                           "b.LateUpdate", "late.LateUpdate"}));
}

// Behaviours with some of the per-frame callbacks, for the engine's update lists.
struct LateOnly : Behaviour {
  std::vector<std::string>* out = nullptr;
  void LateUpdate() override { out->push_back("late.LateUpdate"); }
};
// Overrides nothing itself, so an engine that looked for callbacks in the class alone and not in
// its bases would leave it out.
struct Inherits : Journal {  // its Update and LateUpdate come from its base
  using Journal::Journal;
};
struct Look : Behaviour {  // changes only what is drawn
  // Read from the class, not from an object. Without drawing, the engine leaves out the LateUpdate
  // of such a class but still calls Start, so game rules must not depend on its frame callbacks.
  static constexpr bool presentationOnly = true;
  std::vector<std::string>* out = nullptr;
  void Start() override { out->push_back("look.Start"); }
  void LateUpdate() override { out->push_back("look.LateUpdate"); }
};

TEST(Lifecycle, EachBehaviourGetsTheFrameCallbacksOfItsClassAndLooksOnlyWhenDrawn) {
  for (bool rendered : {true, false}) {
    SCOPED_TRACE(rendered ? "drawn" : "headless");
    Engine::Config config;
    config.rendered = rendered;
    Engine engine(config);
    std::vector<std::string> log;
    GameObject* o = GameObject::Create("o");
    // `out` is still null while AddComponent runs. That does no harm, as LateOnly and Look have no
    // Awake or OnEnable that would use it.
    o->AddComponent<LateOnly>()->out = &log;
    o->AddComponent<Look>()->out = &log;
    o->AddComponent<Inherits>(&log, "inherits");
    engine.Tick(1.f / 60.f);
    EXPECT_NE(std::find(log.begin(), log.end(), "look.Start"), log.end()) << "a look still starts";
    log.clear();
    engine.Tick(1.f / 60.f);
    // The LateUpdate order follows the order in which the components were added, with the look
    // between the other two when it is drawn.
    std::vector<std::string> expected{"inherits.Update", "late.LateUpdate"};
    if (rendered) expected.push_back("look.LateUpdate");
    expected.push_back("inherits.LateUpdate");
    EXPECT_EQ(log, expected);
  }
}

TEST(Lifecycle, TemplatesWakeTheirBehavioursAfterTheFactorySetTheirFields) {
  TestHost host;
  struct Reader : Behaviour {
    // Starts at -1 to tell an Awake that never ran from one that ran too early and saw 0.
    int value = 0, seenInAwake = -1;
    Vector3 seenPosition;
    void Awake() override {
      seenInAwake = value;
      seenPosition = gameObject()->Position();
    }
  };
  Template t("unit", [] {
    GameObject* o = GameObject::Create("unit");
    // Added directly to an active object, the Reader would wake inside AddComponent and see 0.
    // Within a template's factory, Awake waits until the factory has returned and the copy has its
    // position.
    o->AddComponent<Reader>()->value = 7;
    return o;
  });
  GameObject* copy = t.Instantiate({1, 2, 3});
  auto* r = copy->GetComponent<Reader>();
  EXPECT_EQ(r->seenInAwake, 7);
  EXPECT_EQ(r->seenPosition, (Vector3{1, 2, 3}));
}

// A template for the eye alone makes nothing where nothing watches; one for the rules always makes its copy.
TEST(Lifecycle, TemplatesForTheEyeAloneMakeNothingWhereNothingWatches) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    TestHost host({}, watched);
    auto make = [] { return GameObject::Create("copy"); };
    EXPECT_NE(Template("rules", make).Instantiate(), nullptr);
    EXPECT_EQ(Template("effect", make, Template::Use::kEyeOnly).Instantiate() != nullptr, watched);
  }
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
  TestHost host;
  std::vector<std::string> log;
  GameObject* parent = GameObject::Create("p");
  // The parent is inactive before the child exists, so the child's Awake is held back too. It runs
  // when the parent is switched on, without the child being touched.
  parent->SetActive(false);
  AddJournal(GameObject::Create("child", parent), log, "c");
  host.Tick();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  host.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Destruction, TakesEffectAtTheEndOfTheFrame) {
  TestHost host;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  Ref<GameObject> handle = child;
  Destroy(child);
  EXPECT_EQ(parent->ChildCount(), 1) << "a destroyed object counts as a child until the end of the frame";
  EXPECT_TRUE(handle.IsAlive());
  host.Tick();
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(handle.Get(), nullptr);
  // Get returns null for a dead handle, while the arrow throws. Use Get or IsAlive where a missing
  // object is expected.
  EXPECT_THROW(handle->Name(), MissingReference);
}

TEST(Destruction, DestroyingAParentTakesItsChildrenAndAnObjectDestroyedEarlyNeverStarts) {
  TestHost host;
  std::vector<std::string> log;
  GameObject* parent = GameObject::Create("p");
  AddJournal(GameObject::Create("c", parent), log, "c");
  // The child has already woken when it was created but has not had a frame. It gets OnDisable and
  // OnDestroy to match, with no Start in between.
  Destroy(parent);
  host.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(host.engine().ObjectCount(), 0u);
}

// Every length from empty to past a few halvings, with gaps in the numbers: each number here is
// found once (a second removal finds a hole), a number never added is not, and what is left counts.
TEST(CreationLists, ARemovalFindsItsNumberAtAnyPlaceAndNothingElse) {
  for (int length = 0; length <= 17; ++length) {
    CreationList<const int*> list;
    std::vector<int> items(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) list.Add(10u * static_cast<uint64_t>(i) + 5, &items[static_cast<size_t>(i)]);
    for (uint64_t missing : {0u, 4u, 6u, 10u * static_cast<unsigned>(length) + 5})
      EXPECT_EQ(list.Remove(missing), nullptr) << "length " << length << ", number " << missing;
    for (int i = length - 1; i >= 0; i -= 2) {
      EXPECT_EQ(list.Remove(10u * static_cast<uint64_t>(i) + 5), &items[static_cast<size_t>(i)]) << length;
      EXPECT_EQ(list.Remove(10u * static_cast<uint64_t>(i) + 5), nullptr) << length;
    }
    EXPECT_EQ(list.Live(), static_cast<size_t>(length / 2)) << length;
  }
}

// A removal by a place that holds another entry (or none) leaves that entry alone and finds its own;
// a squeeze tells each entry it moves of its new place.
TEST(CreationLists, ARemovalByAStalePlaceFindsItsOwnEntryAndASqueezeTellsTheNewPlaces) {
  CreationList<const int*> list;
  std::vector<int> items(8);
  std::vector<uint32_t> places;
  for (size_t i = 0; i < items.size(); ++i) places.push_back(list.Add(i, &items[i]));
  EXPECT_EQ(list.Remove(1, places[1]), &items[1]);
  EXPECT_EQ(list.Remove(1, places[1]), nullptr);  // a hole now
  EXPECT_EQ(list.Remove(2, places[2]), &items[2]);
  EXPECT_EQ(list.Remove(3, places[3]), &items[3]);
  std::vector<uint32_t> stale = places;
  list.SqueezeIfSparse(
      [&](const int* item, uint32_t place) { places[static_cast<size_t>(item - items.data())] = place; });
  ASSERT_EQ(list.Size(), 5u);  // three holes of eight: the rest moved down
  for (size_t i : {0u, 4u, 5u, 6u, 7u}) EXPECT_EQ(list[places[i]], &items[i]) << i;
  EXPECT_EQ(list.Remove(3, stale[1]), nullptr);    // gone: the entry at that place is another's
  EXPECT_EQ(list.Remove(4, stale[4]), &items[4]);  // its old place holds another entry now
  EXPECT_EQ(list.Remove(7, stale[7]), &items[7]);  // its old place is past the end now
  EXPECT_EQ(list.Remove(6, places[6]), &items[6]);
  EXPECT_EQ(list.Live(), 2u);
}

TEST(Handles, EmptyAndDeadHandlesNameWhatIsMissing) {
  TestHost host;
  Ref<GameObject> empty;
  try {
    empty->Name();
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // cannot swallow it.
    FAIL();
  } catch (const MissingReference& e) {
    EXPECT_STREQ(e.what(), "GameObject is not set");
  }
}

TEST(Errors, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  TestHost host;
  struct Mover : Behaviour {  // listed for Update alone: the two passes' lists differ
    void Update() override {}
  };
  struct Thrower : Behaviour {
    void Update() override { Ref<GameObject>()->Name(); }
    void LateUpdate() override { Ref<GameObject>()->Name(); }
  };
  struct Counter : Behaviour {
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
  };
  GameObject::Create("m")->AddComponent<Mover>();
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  host.Tick(2);
  EXPECT_EQ(c->updates, 2);
  EXPECT_EQ(c->lateUpdates, 2);
  ASSERT_EQ(host.Errors().size(), 4u);
  EXPECT_EQ(host.Errors()[0], "GameObject is not set (in Thrower.Update)");
  EXPECT_EQ(host.Errors()[1], "GameObject is not set (in Thrower.LateUpdate)");
}

// A tween whose step or completion throws is logged as the engine's; the tweens after it still run.
TEST(Errors, AThrowingTweenIsLoggedAndTheOtherTweensGoOn) {
  TestHost host;
  GameObject* o = GameObject::Create("o");
  Tweens::Custom(o, 0.1f, [](float) { throw std::runtime_error("step"); });
  Tweens::Custom(o, 0.f, [](float) {}).OnComplete([] { throw std::runtime_error("done"); });
  bool completed = false;
  Tweens::Scale(o, {2, 2, 2}, 0.f).OnComplete([&] { completed = true; });
  host.Tick();
  EXPECT_TRUE(completed);
  EXPECT_EQ(o->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(host.Errors(), (std::vector<std::string>{"step (in engine.tween)", "done (in engine.tween)"}));
}

// A component is found by its own class, any class it derives from and any interface it has, every
// time it is asked (the answers per class are kept), and never by a class it is not.
TEST(Components, AreFoundByTheirClassAnyBaseAndAnyInterface) {
  struct Unit : Behaviour {};
  struct Hero : Unit {};
  struct Wreck : Behaviour {};
  struct Damageable {
    virtual ~Damageable() = default;
    int hits = 0;
  };
  struct Crate : Behaviour, Damageable {};
  TestHost host;
  GameObject* unit = GameObject::Create("unit");
  GameObject* hero = GameObject::Create("hero");
  GameObject* wreck = GameObject::Create("wreck");
  GameObject* crate = GameObject::Create("crate");
  auto* u = unit->AddComponent<Unit>();
  wreck->AddComponent<Wreck>();
  auto* h = hero->AddComponent<Hero>();
  auto* c = crate->AddComponent<Crate>();
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(unit->GetComponent<Unit>(), u);
    EXPECT_EQ(hero->GetComponent<Unit>(), h);
    EXPECT_EQ(hero->GetComponent<Hero>(), h);
    EXPECT_EQ(unit->GetComponent<Hero>(), nullptr);
    EXPECT_EQ(wreck->GetComponent<Unit>(), nullptr);
    EXPECT_EQ(crate->GetComponent<Damageable>(), static_cast<Damageable*>(c));
    EXPECT_EQ(hero->GetComponent<Damageable>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{u, h}));
  }
}

// Many component classes asked for one base: each answer holds, the first time and again, whether the
// class's slot was free, taken by a class whose address fell there before, or (more classes than the
// kept answers have room for) not to be had.
template <int N>
struct Numbered : std::conditional_t<N % 2 == 0, Behaviour, Component> {};
// Classes From to From + 99, in order (clang folds at most 256 terms in one expression).
template <int From, int... N>
void AddNumbered(GameObject* o, std::integer_sequence<int, N...> /*classes*/) {
  (o->AddComponent<Numbered<From + N>>(), ...);
}
TEST(Components, ManyClassesAreEachFoundByTheirBase) {
  TestHost host;
  GameObject* o = GameObject::Create("many");
  AddNumbered<0>(o, std::make_integer_sequence<int, 100>{});
  AddNumbered<100>(o, std::make_integer_sequence<int, 100>{});
  AddNumbered<200>(o, std::make_integer_sequence<int, 100>{});
  for (int ask = 0; ask < 2; ++ask) {
    std::vector<Behaviour*> found;
    o->GetComponentsInChildren<Behaviour>(found);
    ASSERT_EQ(found.size(), 150u);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], o->Components()[2 * i].get());
  }
}

// The time read is the running engine's: the newest one made, then the one before it again; with no
// engine running, reading it is an error.
TEST(Engines, TimeIsTheRunningEngines) {
  EXPECT_THROW(Time::DeltaTime(), std::logic_error);
  {
    TestHost outer;
    outer.Tick(3);
    {
      TestHost inner;
      inner.Tick();
      EXPECT_EQ(Time::FrameCount(), 1u);
    }
    EXPECT_EQ(Time::FrameCount(), 3u);
    EXPECT_FLOAT_EQ(Time::GameTime(), 3.f / 60.f);
  }
  EXPECT_THROW(Time::FrameCount(), std::logic_error);
}

struct Host : Behaviour {};

TEST(Waits, RunAfterTheirDelayInTheOrderMadeAndNeverInTheFrameMade) {
  TestHost host;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<std::string> calls;
  h->StartRoutine(0.5f, [&] { calls.push_back("0.5"); });
  h->StartRoutine(0.3f, [&] { calls.push_back("0.3"); });
  h->StartRoutine(0.f, [&] { calls.push_back("0a"); });
  h->StartRoutine(0.f, [&] { calls.push_back("0b"); });
  // Even a wait of 0 does not run inside StartRoutine, so a caller can finish its own work before
  // the call arrives.
  EXPECT_TRUE(calls.empty());
  host.Tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"0a", "0b"}));
  // By now one frame and 0.3 s have passed, enough for the second wait but not for the one of 0.5
  // s, although that was made first. Waits of equal delay keep the order in which they were made.
  host.Seconds(0.3f);
  EXPECT_EQ(calls, (std::vector<std::string>{"0a", "0b", "0.3"}));
  host.Seconds(0.2f);
  EXPECT_EQ(calls.back(), "0.5");
}

TEST(Waits, EndWithTheirHost) {
  struct Case {
    const char* name;
    void (*end)(GameObject*);
    bool routineRuns, invokeRuns;
  };
  const Case cases[] = {
      {"destroyed", [](GameObject* o) { Destroy(o); }, false, false},
      {"deactivated", [](GameObject* o) { o->SetActive(false); }, false, true},
      {"deactivated and shown again", [](GameObject* o) { o->SetActive(false), o->SetActive(true); }, false, true},
      {"deactivated while a template is built, and shown again",
       [](GameObject* o) {
         Engine::Current().BeginConstruction();
         o->SetActive(false);
         Engine::Current().EndConstruction();
         o->SetActive(true);
       },
       false, true},
      {"its invocation cancelled", [](GameObject* o) { o->GetComponent<Host>()->CancelInvoke("named"); }, true, false},
  };
  for (const Case& c : cases) {
    TestHost host;
    GameObject* o = GameObject::Create("h");
    auto* h = o->AddComponent<Host>();
    bool routine = false, invoked = false;
    h->StartRoutine(1.f, [&] { routine = true; });
    h->Invoke("named", 1.f, [&] { invoked = true; });
    host.Tick();
    c.end(o);
    host.Seconds(2.f);
    EXPECT_EQ(routine, c.routineRuns) << c.name;
    EXPECT_EQ(invoked, c.invokeRuns) << c.name;
  }
}

// While game time stands still, only a wait on unscaled time keeps the screen drawing: not one
// whose host is gone, nor one that ran.
TEST(Waits, OnlyALiveWaitOnUnscaledTimeCountsAsOne) {
  TestHost host;
  Scheduler& waits = Engine::Current().scheduler();
  GameObject* o = GameObject::Create("h");
  auto* h = o->AddComponent<Host>();
  h->StartRoutine(5.f, [] {});
  EXPECT_FALSE(waits.AnyUnscaled());
  h->StartRoutine(
      5.f, [] {}, /*unscaledTime=*/true);
  EXPECT_TRUE(waits.AnyUnscaled());
  host.Tick();
  EXPECT_TRUE(waits.AnyUnscaled()) << "queued";
  Destroy(o);
  host.Tick();
  EXPECT_FALSE(waits.AnyUnscaled()) << "its host is gone";
  GameObject::Create("g")->AddComponent<Host>()->StartRoutine(
      0.1f, [] {}, true);
  host.Seconds(0.2f);
  EXPECT_FALSE(waits.AnyUnscaled()) << "it ran";
}

TEST(Waits, CountGameTimeUnlessAskedForUnscaledTime) {
  TestHost host;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool game = false, real = false;
  h->StartRoutine(0.5f, [&] { game = true; });
  h->StartRoutine(
      0.5f, [&] { real = true; }, /*unscaledTime=*/true);
  Time::SetTimeScale(0);
  host.Seconds(1.f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(2);
  // At double speed 0.25 s of real time count as 0.5 s of game time, just what the first wait
  // needs after standing still at scale 0.
  host.Seconds(0.25f);
  EXPECT_TRUE(game);
}

TEST(Tweens, CompleteOnTimeAndCanBeStoppedOrCutShortByTheirTarget) {
  TestHost host;
  GameObject* a = GameObject::Create("a");
  bool done = false;
  // Linear, so that the halfway value can be worked out: 1 + (2 - 1) * 0.5 = 1.5. At the end the
  // scale must equal the target exactly, with no rounding left over.
  Tweens::Scale(a, {2, 2, 2}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  host.Seconds(0.25f);
  EXPECT_NEAR(a->LocalScale().x, 1.5f, 1e-4);
  EXPECT_FALSE(done);
  host.Seconds(0.25f);
  EXPECT_TRUE(done);
  EXPECT_EQ(a->LocalScale(), (Vector3{2, 2, 2}));

  GameObject* b = GameObject::Create("b");
  bool stoppedDone = false;
  TweenHandle stopped = Tweens::MoveX(b, 10, 0.5f).OnComplete([&] { stoppedDone = true; });
  host.Tick(3);
  // Kill leaves the object where the tween had brought it. It neither jumps to the end nor calls
  // OnComplete, so nothing vital should hang on that call alone.
  stopped.Kill();
  float x = b->Position().x;
  host.Seconds(1.f);
  EXPECT_EQ(b->Position().x, x);
  EXPECT_FALSE(stoppedDone);

  GameObject* c = GameObject::Create("c");
  bool destroyedDone = false;
  Tweens::MoveY(c, 5, 0.5f).OnComplete([&] { destroyedDone = true; });
  Destroy(c);
  host.Seconds(1.f);
  EXPECT_FALSE(destroyedDone);
  // Covers all three tweens: the finished, the killed and the one whose target was destroyed must
  // each have left the list.
  EXPECT_EQ(host.engine().tweens().ActiveCount(), 0u);
}

TEST(Tweens, UnscaledTweensRunWhileTheGameIsPaused) {
  TestHost host;
  GameObject* a = GameObject::Create("a");
  Tweens::Scale(a, {2, 2, 2}, 0.3f).SetUnscaled();
  TweenHandle paused = Tweens::MoveX(a, 3, 0.3f);
  Time::SetTimeScale(0);
  host.Seconds(0.5f);
  EXPECT_EQ(a->LocalScale(), (Vector3{2, 2, 2}));
  // At time scale 0 the second tween is held, not ended: it stays active at its start value
  // although more than its 0.3 s of real time has passed.
  EXPECT_TRUE(paused.IsActive());
  EXPECT_EQ(a->Position().x, 0.f);
}

TEST(Eases, StartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InCubic, Ease::InFlash, Ease::Linear}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
  }
  // Between its ends a curve may leave the range from 0 to 1, so code that uses the value must
  // cope with more than 1 and less than 0.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "out-back overshoots";
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f) << "in-back pulls back first";
}

// A blend or turn by nothing (a frame of no game time) gives back what it started from to the last bit:
// what stands still during a pause does not move by rounding, so that the paused screen is the same
// picture every frame.
TEST(Blends, ByNothingChangeNothingToTheLastBit) {
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  RandomGenerator random(7);
  auto any = [&random] { return Vector3{random.Range(-5.f, 5.f), random.Range(-5.f, 5.f), random.Range(-5.f, 5.f)}; };
  for (int i = 0; i < 200; ++i) {
    Vector3 a = any(), b = any();
    Quaternion p = Quaternion::Euler(a * 30.f), q = Quaternion::Euler(b * 30.f);
    EXPECT_TRUE(same(Vector3::Slerp(a, b, 0), a));
    EXPECT_TRUE(same(Vector3::RotateTowards(a, b, 0, 0), a));
    EXPECT_TRUE(same(Quaternion::Lerp(p, q, 0), p));
    EXPECT_TRUE(same(Quaternion::Slerp(p, q, 0), p));
    EXPECT_TRUE(same(Vector3::Lerp(a, b, 0), a));
  }
}

TEST(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  TestHost host;
  std::vector<std::string> log;
  host.engine().RegisterScene("one", [&] { AddJournal(GameObject::Create("one"), log, "one"); });
  host.engine().RegisterScene("two", [&] { AddJournal(GameObject::Create("two"), log, "two"); });
  // Scenes are numbered in the order registered, so 0 is \"one\" and \"two\" becomes 1.
  host.engine().Boot(0);
  GameObject* kept = GameObject::Create("kept");
  DontDestroyOnLoad(kept);
  host.Tick();
  log.clear();
  SceneManager::LoadScene("two");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "one");
  host.Tick();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  // The old scene still gets its whole frame and is destroyed before the new one is built. The new
  // objects wake at once, but their Start waits for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"one.Update", "one.LateUpdate", "one.OnDisable", "one.OnDestroy",
                                           "two.Awake", "two.OnEnable"}));
  auto roots = host.engine().Roots();
  EXPECT_EQ(roots.size(), 2u);
  // An unknown number or name throws at the call itself, not at the end of the frame when the load
  // would take place.
  EXPECT_THROW(SceneManager::LoadScene(5), std::out_of_range);
  EXPECT_THROW(SceneManager::LoadScene("nowhere"), std::out_of_range);
}

TEST(Random, IsRepeatableForASeedAndKeepsItsRanges) {
  RandomGenerator a(42), b(42);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
  for (int i = 0; i < 100000; ++i) {
    // Whole numbers leave out the upper bound, so 0 to 3 gives 0, 1 or 2, while the float range
    // below may reach its upper end.
    int n = a.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    float f = a.Range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    sawMin |= n == 0;
    sawMax |= n == 2;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range gives its lower bound instead of dividing by a width of 0.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace kg
