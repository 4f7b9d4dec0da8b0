// App start, the level flow and the game controller's flow: first game, a return that counts as a
// loss, the loss arithmetic and the end of the run it brings, timed bonuses, saving, the app's pause.
#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsLog.h"
#include "GameHost.h"
#include "battle/EnemyGroup.h"
#include "battle/EnemyManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "platform/stores/Files.h"
#include "progress/GameManager.h"
#include "progress/LevelManager.h"
#include "ui/UiScript.h"
#include "world/Coin.h"

namespace kg {
namespace {

using test::Events;
using test::GameHost;

TEST(AppStart, AFreshInstallStartsTheFirstGameEver) {
  GameHost host;
  // Attached before Boot, so that events sent while the app starts are recorded too.
  Events events(host.engine());
  host.Boot();
  host.Tick(2);
  EXPECT_EQ(events.names, (std::vector<std::string>{"start_game", "start_wave"})) << "the first wave of the first game";
  EXPECT_EQ(events.params[1], (AnalyticsParams{{"wave_index", 0}, {"try", 0}}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "level");
  EXPECT_EQ(host.engine().saveStore().LoadFloat("gameSpeed"), 1.f);
  // The two numbers are the units and slots found in the record before the line-up is rebuilt,
  // both 0 on a fresh install.
  EXPECT_TRUE(host.Logged("ResetAfterLose 0   0"));
  PlayerState& s = DataBase::PlayerState();
  EXPECT_TRUE(s.isFirstGame);
  EXPECT_FALSE(s.IsNewGame);
  EXPECT_TRUE(GameManager::instance->IsGame());
  EXPECT_EQ(s.upgrades.size(), 3u) << "the controller makes sure all three upgrade levels exist";
  host.engine().Quit();
  host.Tick();
  auto saved = files::ReadText(host.DataDir() / "player_state");
  ASSERT_TRUE(saved);
  // A find that may only match at position 0, so this checks how the file begins; the next one
  // checks its last members.
  EXPECT_EQ(saved->rfind(R"({"money":0.0,"diamond":0,)", 0), 0u);
  EXPECT_NE(saved->find(R"("isFirstGame":true,"IsNewGame":false})"), std::string::npos);
}

TEST(AppStart, ComingBackAfterTheAppWasClosedCountsAsALoss) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  // The last cleared wave is 10, so loading resumes at 11, the wave the loss event reports. The
  // loss then takes 3 off, leaving 7 as the last cleared wave and 8 as the next.
  DataBase::PlayerState().indexWinGroup = 10;
  DataBase::PlayerState().money = 30;
  host.RestartApp();
  Events events(host.engine());
  // The start spreads over frames, which is why they are ticked singly: the first sends
  // start_game, the second counts the loss, and the third opens the fail popup.
  host.Tick(1);
  EXPECT_EQ(events.names, std::vector<std::string>{"start_game"});
  host.Tick(1);
  ASSERT_EQ(events.names, (std::vector<std::string>{"start_game", "lose_wave"}));
  EXPECT_EQ(events.params[1], (AnalyticsParams{{"wave_index", 11}, {"try", 0}})) << "the loaded indexGroup";
  PlayerState& s = DataBase::PlayerState();
  EXPECT_EQ(s.indexWinGroup, 7);
  EXPECT_EQ(s.indexGroup, 8);
  EXPECT_EQ(s.diamond, 5);
  EXPECT_EQ(s.money, 0.f);
  EXPECT_TRUE(s.units.empty() && s.slots.empty());
  EXPECT_FALSE(UiScript::instance->FailPopup->ActiveSelf()) << "the fail screen opens a frame later";
  host.Tick(1);
  EXPECT_TRUE(UiScript::instance->FailPopup->ActiveSelf());
}

TEST(AppStart, AnAppTheSystemEndedAndRestoresGoesOnWithItsRun) {
  test::StartedGame host;
  PlayerState& s = DataBase::PlayerState();
  s.money = 30;
  s.indexWinGroup = 4;
  s.indexGroup = 5;
  s.slots = {0, 1};
  // The started game already has one unit, so this is the second, and its level 2 shows that the
  // line-up was restored instead of rebuilt from the defaults.
  s.units.push_back(std::make_shared<UnitItem>(UnitItem{1, 2}));
  host.DiscardAndRestore();
  Events events(host.engine());
  host.Tick(3);
  // The record is fetched again because the restore loads it anew; the checks must not rest on the
  // reference taken before it.
  PlayerState& back = DataBase::PlayerState();
  EXPECT_EQ(events.Count("lose_wave"), 0) << "the player never left";
  EXPECT_EQ(back.diamond, 0) << "no loss, no diamonds for it";
  EXPECT_EQ(back.money, 30.f);
  EXPECT_EQ(back.slots, (std::vector<int>{0, 1}));
  ASSERT_EQ(back.units.size(), 2u);
  EXPECT_EQ(back.units[1]->level, 2);
  // Loading sets the index to one past the last cleared wave, 4 + 1 = 5, and starting that wave
  // moves it on to 6.
  EXPECT_EQ(back.indexGroup, 6) << "the stored wave, started again";
  EXPECT_TRUE(GameManager::instance->IsGame());
  EXPECT_FALSE(UiScript::instance->FailPopup->ActiveSelf());

  // A real return after that still counts as one.
  host.RestartApp();
  host.Tick(3);
  // The diamonds stood at 0 after the restore, so 5 means that exactly one loss has been paid.
  EXPECT_EQ(DataBase::PlayerState().diamond, 5);
}

// The app closed (or the page reloaded) while the fail popup of a return was up: the stored run is lost
// already (no heroes, no slots, the loss marked), so the start goes on to the replay instead of losing
// it once more, and no diamonds or waves change hands. A return from the replay is a return again.
TEST(AppStart, ARunAlreadyLostIsNotLostAgainAtTheNextStart) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  DataBase::PlayerState().indexWinGroup = 10;
  host.RestartApp();  // a return: lost, the fail popup opens
  host.Tick(3);
  ASSERT_TRUE(UiScript::instance->FailPopup->ActiveSelf());
  const PlayerState lost = DataBase::PlayerState();
  ASSERT_TRUE(lost.IsLose && lost.units.empty() && lost.slots.empty());

  host.RestartApp();  // the popup still up
  Events events(host.engine());
  host.Tick(3);
  const PlayerState& s = DataBase::PlayerState();
  EXPECT_EQ(events.Count("lose_wave"), 0);
  EXPECT_EQ(s.diamond, lost.diamond) << "no second loss's diamonds";
  EXPECT_EQ(s.indexWinGroup, lost.indexWinGroup) << "and no waves taken back again";
  EXPECT_TRUE(GameManager::instance->IsGame()) << "the replay plays";
  EXPECT_FALSE(UiScript::instance->FailPopup->ActiveSelf());
  EXPECT_EQ(s.units.size(), 1u) << "with the starting line-up";

  host.Seconds(2);
  host.RestartApp();
  host.Tick(3);
  EXPECT_EQ(DataBase::PlayerState().diamond, lost.diamond + 5) << "leaving the replay loses it";
}

// The controller's own tuning, other than the shipped and the rules' defaults: 4 waves and 5 tiles back.
TEST(Loss, WindsTheRecordBackByTheControllersTuningAndPays) {
  struct Case {
    int indexWinGroup, indexArt;
    int wantWin, wantGroup, wantArt;
  };
  const Case cases[] = {{1, 1, -1, 0, 0}, {10, 35, 6, 7, 30}, {-1, 0, -1, 0, 0}};
  for (const Case& c : cases) {
    GameHost host;
    host.Boot();
    host.Tick(2);
    GameManager::instance->WaveResetLose = 4;
    GameManager::instance->WaveResetIndexArt = 5;
    PlayerState& s = DataBase::PlayerState();
    s.indexWinGroup = c.indexWinGroup;
    s.indexArt = c.indexArt;
    s.Damage = s.Income = 1.7f;
    s.Improvements = 4;
    s.diamond = 2;
    GameManager::instance->Lose();
    EXPECT_EQ(s.indexWinGroup, c.wantWin);
    EXPECT_EQ(s.indexGroup, c.wantGroup);
    EXPECT_EQ(s.indexArt, c.wantArt);
    EXPECT_EQ(s.LoseWave, c.wantGroup);
    EXPECT_TRUE(s.IsLose);
    EXPECT_EQ(s.Improvements, 0);
    EXPECT_EQ(s.diamond, 7);
    EXPECT_EQ(s.Damage, 1.f);
    EXPECT_EQ(s.Income, 1.f);
    EXPECT_FALSE(GameManager::instance->IsGame());
  }
}

TEST(Loss, KeySRunsItAgainEvenWithoutAGame) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  host.engine().input().QueueKey(Key::S);
  host.Tick();
  // The first press has already ended the game, so this one arrives with no game running and must
  // still pay: 5 + 5 makes 10. The frame in between keeps the presses apart.
  host.engine().input().QueueKey(Key::S);
  host.Tick();
  EXPECT_EQ(DataBase::PlayerState().diamond, 10);
}

// A wave is cleared, so the next one is on its way, and pickups and the wave bonus are still coming in
// when the run is lost: the loss ends all of it.
TEST(Loss, EndsTheRunNoWaveFollowsAndNothingPaysAnyMore) {
  GameHost host;
  Events events(host.engine());
  host.Boot();
  host.Tick(2);
  // Only the enemies are destroyed, not their group, so the wave ends by the group's own check for
  // being empty, as it would in play.
  for (EnemyGroup* group : FindObjectsOfType<EnemyGroup>())
    for (GameObject* enemy : group->gameObject()->Children()) Destroy(enemy);
  host.Tick(2);  // the group finds itself empty: the wave ends and the next is scheduled
  // Makes sure that the wave really ended. Without the bonus and the next wave pending, the checks
  // after the loss would pass without proving anything.
  ASSERT_TRUE(UiScript::instance->waveBanner->ActiveSelf());
  GameManager& game = *GameManager::instance;
  game.DropMoney({0, 0, 30}, true);
  game.DropMoney({0, 0, 30}, false);
  host.Tick(30);  // the pickups land and drift; the banner's coins fly
  // No frame runs between this and the loss, so anything the pickups still have to pay is
  // outstanding when Lose is called.
  for (Coin* pickup : FindObjectsOfType<Coin>()) pickup->Done();
  game.Lose();
  PlayerState& s = DataBase::PlayerState();
  // Taken after Lose, so the rewound wave index and the diamonds paid for the loss are the
  // baseline and only what happens later can fail the checks.
  const int indexGroup = s.indexGroup, diamonds = s.diamond, waves = events.Count("start_wave");
  // Two seconds longer than the pause between waves, so a wave that was still scheduled would have
  // started by now.
  host.Seconds(EnemyManager::instance->timeNextGroup + 2);
  EXPECT_EQ(events.Count("start_wave"), waves) << "no wave starts under the fail popup";
  EXPECT_EQ(s.indexGroup, indexGroup);
  EXPECT_EQ(s.money, 0.f) << "neither pickups nor the wave bonus pay after a loss";
  EXPECT_EQ(s.diamond, diamonds);
  EXPECT_TRUE(UiScript::instance->FailPopup->ActiveSelf());
}

TEST(TimedBonus, TheShieldShowsAndHidesWhenItsTimeRunsOutOnlyWhileTheGameRuns) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  GameManager& g = *GameManager::instance;
  // The 0.5 is how long the shield lasts, in seconds. It must still show after 0.4 and be gone
  // after 0.4 + 0.15 = 0.55.
  CardInfo shieldCard{CardType::bonusShield, 0, 0.5f, "", "", 0};
  g.ApplyBonus(shieldCard);
  EXPECT_TRUE(g.shield->ActiveSelf());
  host.Seconds(0.4f);
  EXPECT_TRUE(g.shield->ActiveSelf());
  host.Seconds(0.15f);
  EXPECT_FALSE(g.shield->ActiveSelf());
  EXPECT_LE(g.TimeBonusShield, 0.f);

  // Starts the full 0.5 seconds again. The loss follows before any frame, so the second that
  // passes afterwards, twice the shield's time, must take nothing off it.
  g.ApplyBonus(shieldCard);
  g.Lose();
  host.Seconds(1.f);
  EXPECT_FLOAT_EQ(g.TimeBonusShield, 0.5f) << "no countdown while no game runs";
}

TEST(Saving, PauseAndSceneUnloadWriteTheRecord) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  DataBase::PlayerState().diamond = 3;
  // The file is read right after this call with no frame between, so the save must be finished
  // when SetPaused returns: a paused app may get no further frame.
  host.engine().SetPaused(true);
  EXPECT_NE(files::ReadText(host.DataDir() / "player_state")->find(R"("diamond":3,)"), std::string::npos);
  host.engine().SetPaused(false);
  // A value other than the 3 saved by the pause, so the check below can only be met by a second
  // write.
  DataBase::PlayerState().diamond = 4;
  SceneManager::LoadScene(1);
  host.Tick();
  EXPECT_NE(files::ReadText(host.DataDir() / "player_state")->find(R"("diamond":4,)"), std::string::npos);
}

// As a phone stops an app in the background: from `pause` to `resume` nothing of the game moves.
TEST(Pause, StopsGameTimeAndTheWorldUntilResume) {
  GameHost host;
  host.Boot();
  host.Tick(30);
  EnemyGroup* wave = FindObjectsOfType<EnemyGroup>().at(0);
  const float z = wave->gameObject()->LocalPosition().z;
  const double time = host.engine().clock().time;
  host.engine().SetPaused(true);
  host.Seconds(5);
  EXPECT_EQ(host.engine().clock().time, time);
  EXPECT_EQ(wave->gameObject()->LocalPosition().z, z) << "the wave stands still";
  host.engine().SetPaused(false);
  host.Tick(30);
  // Thirty frames are half a second at 60 a second. The sum also shows that the five paused
  // seconds are not caught up on resuming.
  EXPECT_NEAR(host.engine().clock().time, time + 0.5, 1e-6);
  EXPECT_LT(wave->gameObject()->LocalPosition().z, z);
}

TEST(LevelFlow, AnInvalidLevelFallsBackToLevelZeroAndClearsPreferences) {
  for (int level : {3, 1, -2}) {
    GameHost host;
    host.engine().preferences().SetInt("show_ps", 1);
    host.engine().preferences().Save();
    // Set before Boot, so the start already finds the invalid level in the record.
    DataBase::PlayerState().level = level;
    host.Boot();
    host.Tick(2);
    EXPECT_EQ(DataBase::PlayerState().level, 0) << level;
    EXPECT_FALSE(host.engine().preferences().HasKey("show_ps")) << level;
    EXPECT_EQ(SceneManager::ActiveSceneName(), "level") << level;
  }
}

TEST(LevelFlow, LoadingTheFirstSceneAgainBringsANewcomerThatLeaves) {
  GameHost host;
  Events events(host.engine());
  host.Boot();
  host.Tick(2);
  Ref<LevelManager> first = LevelManager::instance;
  SceneManager::LoadScene("loading");
  host.Tick(3);
  // The LevelManager from the first start stays the instance and the one that comes with the
  // reloaded scene goes, so start_game is not sent a second time.
  EXPECT_EQ(LevelManager::instance, first);
  EXPECT_EQ(FindObjectsOfType<LevelManager>().size(), 1u);
  EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "start_game"), 1);
}

TEST(LevelFlow, KeyQClearsPreferencesAndQuitsKeepingTheSave) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  host.engine().preferences().SetInt("show_ps", 1);
  host.engine().input().QueueKey(Key::Q);
  host.Tick();
  EXPECT_TRUE(host.engine().HasQuit());
  EXPECT_FALSE(host.engine().preferences().HasKey("show_ps"));
  // Preferences and the save are separate stores: clearing the first must leave the player's
  // record in place.
  EXPECT_TRUE(host.engine().saveStore().KeyExists("player_state"));
}

}  // namespace
}  // namespace kg
