// The screen flow controller: game speed and pause, the wave label's count back, pop tweens, the
// developer keys, and the restart that reloads the scene.
#include <gtest/gtest.h>

#include "AnalyticsLog.h"
#include "GameHost.h"
#include "UiDriver.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Click;
using test::Events;
using test::GameHost;

// Checks the controller that sets game speed, pauses, opens windows and runs small label and pop
// animations. The speed lives in two places: a stored value that outlasts the app, and the current
// time scale, which a pause or a developer key may change until the next close puts the stored
// value back. Tests that need something stored before startup use a bare host and write to it
// before booting; the others begin in a started level.
struct Level : test::StartedGame {
  UiScript& ui() { return *UiScript::instance; }
  float StoredSpeed() { return engine().saveStore().LoadFloat("gameSpeed"); }
};

TEST(GameSpeed, TheSpeedButtonTogglesAndTheSettingOutlivesTheApp) {
  Level l;
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_EQ(l.ui().speedImage->sprite, l.ui().sppedX1);
  ASSERT_TRUE(Click(l, "SpeedButton"));
  EXPECT_EQ(l.StoredSpeed(), 2.f);
  EXPECT_EQ(Time::TimeScale(), 2.f);
  EXPECT_EQ(l.ui().speedImage->sprite, l.ui().sppedX2);
  EXPECT_TRUE(l.Logged("1")) << "the value read before the change";

  l.RestartApp();
  l.Tick(2);
  EXPECT_EQ(Time::TimeScale(), 2.f);
  EXPECT_EQ(l.ui().speedImage->sprite, l.ui().sppedX2);
  ASSERT_TRUE(Click(l, "SpeedButton"));
  EXPECT_EQ(l.StoredSpeed(), 1.f);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST(GameSpeed, AStoredValueOtherThan1Or2IsReplacedBy1WithOneErrorLineAndNeverLocksTheGame) {
  struct Case {
    std::string stored;
    const char* says;
  };
  // Serves both as the stored text and as the mark by which the loop picks the case whose file is
  // enlarged.
  const std::string tooLarge = "a file of 2 GB";
  // The entries with a newline show that the text must match exactly: a trailing line break is
  // enough to have the value replaced.
  const Case cases[] = {{"abc", "holds"}, {"1\n", "holds"},  {"2\n", "holds"},
                        {"3", "holds"},   {"nan", "holds"},  {"", "holds"},
                        {"-1", "holds"},  {"\xff", "holds"}, {tooLarge, "cannot be read"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    GameHost host;
    host.engine().saveStore().Save("gameSpeed", c.stored);
    // The shift gives 2147483648 bytes, which a 32-bit int cannot hold, hence uintmax_t. The file
    // must already exist, so it is saved first and then extended.
    if (c.stored == tooLarge) std::filesystem::resize_file(host.DataDir() / "gameSpeed", uintmax_t{2} << 30);
    host.Boot();
    host.Tick(2);
    ASSERT_EQ(host.Errors().size(), 1u);
    EXPECT_NE(host.Errors()[0].find(std::string("\"gameSpeed\" ") + c.says), std::string::npos) << host.Errors()[0];
    EXPECT_NE(host.Errors()[0].find("it is set to 1"), std::string::npos) << host.Errors()[0];
    EXPECT_EQ(host.engine().saveStore().Load("gameSpeed"), "1");
    EXPECT_EQ(Time::TimeScale(), 1.f);
    UiScript& ui = *UiScript::instance;
    // Leaving a pause reads the speed back, so an unusable value left in place would show up here.
    ui.SettPause(true);
    ui.SettPause(false);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    host.RestartApp();
    host.Tick(4);  // a return: the run is lost and the fail popup's button shows a second later
    host.Seconds(1.5f);
    ASSERT_TRUE(Click(host, "FailPopup/Window/button"));
    host.Seconds(1.2f);
    EXPECT_TRUE(GameManager::instance->IsGame()) << "the popup's button starts the next run";
    // Still the one line from the first start: the repaired value is read without complaint after
    // the restart.
    EXPECT_EQ(host.Errors().size(), 1u) << "the lock does not come back";
  }
}

TEST(GameSpeed, ADamagedValueReadsAsNormalSpeedWithoutThrowing) {
  Level l;
  // Damaged while the game is running, unlike the test above. The value then reads as 1 without an
  // error line, so the next press of the speed button stores 2.
  l.engine().saveStore().Save("gameSpeed", std::string("x"));
  l.ui().SettPause(false);
  EXPECT_EQ(Time::TimeScale(), 1.f);
  l.ui().SpeedUp();
  EXPECT_EQ(l.StoredSpeed(), 2.f);
  EXPECT_TRUE(l.Errors().empty());
}

TEST(GameSpeed, ClosingAnyPanelReplacesPauseOrADeveloperSpeedWithTheStoredOne) {
  Level l;
  l.ui().SpeedUp();  // stored 2
  // The developer key changes only the time scale, to 5; the stored speed stays 2, which is what
  // both closes return to.
  l.engine().input().QueueKey(Key::T);
  l.Tick();
  EXPECT_EQ(Time::TimeScale(), 5.f);
  ASSERT_TRUE(Click(l, "PauseButton"));
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_TRUE(l.ui().SettingsPopup->ActiveSelf());
  ASSERT_TRUE(Click(l, "CloseSettings"));
  EXPECT_FALSE(l.ui().SettingsPopup->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 2.f);
  l.ui().ShowImprove();
  l.ui().SettPause(true);
  ASSERT_TRUE(Click(l, "CloseImprovements"));
  EXPECT_EQ(Time::TimeScale(), 2.f);
}

TEST(WaveLabel, CountsBackOneStepEveryTenthOfASecond) {
  Level l;
  // The label starts at 7 + 3 = 10 and drops by one every 0.1 s. The 20 frames of 0.02 s last 0.4
  // s, longer than the two steps to 8 need, so they also show that it stops there.
  DataBase::PlayerState().indexGroup = 7;
  GameManager::instance->WaveResetLose = 3;
  l.ui().WaveNumBack();
  Text& label = *l.ui().Level_number;
  EXPECT_EQ(label.text, "10");
  std::vector<std::string> seen;
  for (int frame = 0; frame < 20; ++frame) {
    l.Tick(1, 0.02f);
    // Records a text only when it differs from the previous one, so the list holds the steps and
    // not the frames.
    if (seen.empty() || seen.back() != label.text) seen.push_back(label.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "9", "8"}));
  l.ui().UpdateWaveNum(true);
  EXPECT_EQ(label.text, "Bonus");
}

TEST(PopTweens, APopOutFollowedByAPopInLeavesTheElementHidden) {
  Level l;
  GameObject* element = l.ui().SettingsBtn.Get();
  element->SetActive(true);
  UiScript::PopOut(element);
  l.Seconds(0.05f);
  // The pop out is still running after 0.05 s. Starting a pop in does not cancel it, so the
  // element is hidden 0.15 s after the first call.
  UiScript::PopIn(element, 0.3f);
  EXPECT_TRUE(element->ActiveSelf());
  l.Seconds(0.1f);
  EXPECT_FALSE(element->ActiveSelf()) << "the earlier pop out completes and hides it";
}

TEST(DeveloperKeys, ActInTheirOrderAndWinComesBeforeFail) {
  Level l;
  // Queued with F ahead of W and all handled in a single frame, in which both popups open.
  l.engine().input().QueueKey(Key::F);
  l.engine().input().QueueKey(Key::W);
  l.engine().input().QueueKey(Key::M);
  l.Tick();
  EXPECT_TRUE(l.ui().WinPopup->ActiveSelf());
  EXPECT_TRUE(l.ui().FailPopup->ActiveSelf());
  EXPECT_FLOAT_EQ(DataBase::PlayerState().money, 100);
  EXPECT_EQ(DataBase::PlayerState().diamond, 100);
  // The cheat operations need IsCheat, which the content leaves off.
  l.ui().OnCheat1();
  l.ui().OnCheat2();
  EXPECT_EQ(DataBase::PlayerState().diamond, 100);
  EXPECT_FALSE(GameManager::instance->IsCheat);
}

TEST(SkinProgress, ThePreferenceShowPsAsksForItsPanelOnce) {
  GameHost host;
  // Set before booting, because the preference is looked at when the game starts. It is removed
  // once used, so the next start does not ask again.
  host.engine().preferences().SetInt("show_ps", 1);
  host.Boot();
  host.Tick(2);
  EXPECT_TRUE(UiScript::instance->PanelSkinProgress->ActiveSelf());
  EXPECT_FALSE(host.engine().preferences().HasKey("show_ps"));
}

}  // namespace
}  // namespace kg
