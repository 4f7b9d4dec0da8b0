// The path follower (shuttle, end stops, landing without overshoot) and the input behaviour.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "progress/GameManager.h"
#include "world/MoveController.h"
#include "world/PlayerController.h"

namespace kg {
namespace {

using test::GameHost;
using test::TestHost;

// Drives a follower along points on the x axis and records what it reaches. Points fills the path
// and sets the speed; Run ticks the host and deduces arrivals from changes in curIndex and
// isForward, since the follower moves on to its next way point in the same frame. Run adds to
// reached, so a second call in a test continues the same list.
struct Path : ::testing::Test {
  TestHost host;
  GameObject* mover = GameObject::Create("mover");
  MoveController* move = mover->AddComponent<MoveController>();
  std::vector<int> reached;  // way points in the order they were reached

  void Points(std::initializer_list<float> xs, float speed) {
    for (float x : xs) {
      GameObject* p = GameObject::Create("point");
      p->SetPosition({x, 0, 0});
      move->positions.push_back(p);
    }
    move->speed = speed;
  }
  // Ticks frame by frame, noting each way point the moment the follower leaves it for the next.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      int before = move->curIndex;
      bool wasForward = move->isForward;
      // The first frame of a run counts even if the follower does not report itself active yet;
      // otherwise an arrival at the starting point could be lost.
      bool wasMoving = move->IsActivate() || i == 0;
      host.Tick(1, dt);
      // The index from before the tick is the way point just reached. One frame adds at most one
      // entry, so steps must be short compared with the legs.
      if (wasMoving && (move->curIndex != before || move->isForward != wasForward)) reached.push_back(before);
    }
  }
};

TEST_F(Path, TwoPointsShuttleForEverWithoutPause) {
  Points({0, 1}, 1.f);
  // The mover already stands on point 0, so frame 1 reaches it; five legs of 1 unit at 0.25 per
  // frame take 20 more, giving 21 frames and six entries.
  Run(21, 0.25f);  // 0 at once, then one leg per four frames
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(move->IsActivate());
}

TEST_F(Path, AnEndStopHaltsReversedCallsBackOnceAndResumesWhenSwitchedOn) {
  Points({0, 1, 2}, 1.f);
  move->isEndStop = true;
  int completions = 0;
  move->SetActionOnComplete([&] { ++completions; });
  // Point 2 is reached in frame 1 + 4 + 4 = 9. The other 11 frames show that the follower stays
  // halted and does not call back again.
  Run(20, 0.25f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(move->IsActivate());
  EXPECT_EQ(move->curIndex, 1);
  EXPECT_FALSE(move->isForward);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(mover->Position(), (Vector3{2, 0, 0}));

  // The halt already turned the direction and set the index to 1, so switching on is enough to
  // walk back to 0, where the follower halts once more.
  move->SetIsActivate(true);
  Run(20, 0.25f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(move->curIndex, 1);
  EXPECT_TRUE(move->isForward);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(mover->Position(), (Vector3{0, 0, 0}));
}

TEST_F(Path, ALongStepLandsOnTheWayPointAndAdvancesInTheSameFrame) {
  Points({0, 3}, 100.f);
  mover->SetPosition({-5, 0, 0});
  move->SetIsLook(true);
  // The step could cover 100 x 0.1 = 10 units but the way point is 5 away, so without the clamp
  // the mover would end at x = 5.
  host.Tick(1, 0.1f);
  EXPECT_EQ(mover->Position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(move->curIndex, 1);
  EXPECT_NEAR(mover->Forward().x, 1.f, 1e-5f) << "faces the way point it approached";
}

TEST_F(Path, ShortPathsStayStillAndAMissingWayPointIsASceneError) {
  // A single way point makes no path: the mover stays at 0 instead of going to 4, and that is no
  // error.
  Points({4}, 1.f);
  host.Tick(10);
  EXPECT_EQ(mover->Position(), (Vector3{0, 0, 0}));
  EXPECT_TRUE(host.Errors().empty());

  // The second entry makes the path long enough to be followed, so the missing way point now
  // matters and is reported once for the frame.
  move->positions.push_back(nullptr);
  move->positions[0] = nullptr;
  host.Tick();
  EXPECT_EQ(host.Errors().size(), 1u);
}

TEST(PlayerInput, TracksThePointerOnlyWhileAGameRuns) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  PlayerController& input = *PlayerController::instance;
  ASSERT_TRUE(GameManager::instance->IsGame());
  InputState& in = host.engine().input();
  in.QueuePointerDown({100, 200});
  // Queued pointer events reach the behaviour with the next frame, hence a tick before each check.
  host.Tick();
  EXPECT_TRUE(input.isMouseDown);
  EXPECT_EQ(input.mousePosition, (Vector3{100, 200, 0}));

  in.QueuePointerUp({120, 200});
  host.Tick();
  EXPECT_FALSE(input.isMouseDown);

  in.QueuePointerDown({10, 20});
  in.QueuePointerUp({10, 20});
  host.Tick();
  EXPECT_FALSE(input.isMouseDown) << "a press and a release in one frame leave it up";

  in.QueuePointerDown({30, 40});
  host.Tick();
  // The loss comes before the release is queued, so the release arrives in a frame in which no
  // game runs.
  GameManager::instance->Lose();
  in.QueuePointerUp({30, 40});
  host.Tick();
  EXPECT_TRUE(input.isMouseDown) << "a release while no game runs is missed";
  EXPECT_EQ(input.mousePosition, (Vector3{30, 40, 0}));
}

}  // namespace
}  // namespace kg
