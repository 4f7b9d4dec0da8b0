// The win and fail popups in game and unscaled time, the settings switches (haptics, music, sound), the version line,
// and the animated panel's staggered opening and closing.
#include <gtest/gtest.h>

#include "AnalyticsLog.h"
#include "GameHost.h"
#include "UiDriver.h"
#include "app/GameDump.h"
#include "core/DataBase.h"
#include "platform/stores/Files.h"
#include "progress/GameManager.h"
#include "ui/SettingsPopup.h"
#include "ui/UiAnimationScript.h"
#include "ui/UiScript.h"
#include "ui/WinFailPopup.h"

namespace kg {
namespace {

using test::Click;
using test::Events;

// Plays a started level through button clicks and direct calls on the UI controller, steps time by
// hand, and checks which windows show and what they hold. The accessors resolve the current
// controller on each call, so they still work after a restart has replaced the scene. The waits
// within a test add up: most timing checks come in pairs, one shortly before an effect is due and
// one shortly after, so changing one wait shifts the checks that follow it. The event log hangs on
// the engine that exists when the fixture is built.
struct Level : test::StartedGame {
  Events events{engine()};
  UiScript& ui() { return *UiScript::instance; }
  WinFailPopup& fail() { return *ui().FailPopup->GetComponent<WinFailPopup>(); }
};

// Counted from the loss, the button is still hidden at 0.95 s, active but too small to press at
// 1.05 s, and pressable at 1.35 s. Counted from the press, the replay is logged between 0.45 s and
// 0.55 s, and the scene is gone by 1.1 s.
TEST(Popups, TheButtonIsPressableOnlyOnceGrownAndOnePressMakesOneRestart) {
  Level l;
  GameManager::instance->Lose();
  l.Tick();
  ASSERT_TRUE(l.ui().FailPopup->ActiveSelf()) << "a frame after the loss";
  EXPECT_TRUE(l.ui().FinalDiamands->ActiveSelf());
  l.Seconds(0.95f);
  EXPECT_FALSE(Click(l, "button")) << "hidden for the first second";
  l.Seconds(0.1f);
  EXPECT_TRUE(l.fail().button->ActiveSelf());
  EXPECT_FALSE(Click(l, "button")) << "still growing";
  l.Seconds(0.3f);
  // Read before the press, because the replay event carries the count after it has gone up by one.
  int replays = DataBase::PlayerState().countReplays;
  ASSERT_TRUE(Click(l, "button"));
  EXPECT_FALSE(Click(l, "button")) << "hidden at once by the first press";
  l.Seconds(0.45f);
  EXPECT_EQ(l.events.Count("replay_game"), 0);
  l.Seconds(0.1f);
  ASSERT_EQ(l.events.Count("replay_game"), 1);
  EXPECT_EQ(l.events.params.back(), (AnalyticsParams{{"count", replays + 1}}));
  EXPECT_FALSE(l.ui().FailPopup->ActiveSelf());
  // A Ref turns false once its object is destroyed, so holding the old controller this way proves
  // the reload. A raw pointer could not be tested after it.
  Ref<UiScript> old = UiScript::instance;
  l.Seconds(0.55f);
  EXPECT_FALSE(old) << "the scene was reloaded";
  l.Tick(2);
  EXPECT_TRUE(GameManager::instance->IsGame());
  EXPECT_EQ(DataBase::PlayerState().units.size(), 1u) << "the starting line-up rebuilt";
}

// Two clocks are told apart here: the backdrop's shader time and the button's growth follow
// unscaled time, while the one-second wait before the button appears follows game time.
TEST(Popups, DuringAPauseTheBackdropTimeRunsButTheButtonWaits) {
  Level l;
  l.ui().SettPause(true);
  l.ui().ShowFail();
  l.Seconds(2.f);
  EXPECT_FLOAT_EQ(l.fail().fade->material.GetFloat("_TimeUnscaled"), l.fail().materialTime);
  EXPECT_NEAR(l.fail().materialTime, 2.f, 0.02f);
  EXPECT_FALSE(l.fail().button->ActiveSelf());
  l.ui().SettPause(false);
  // The two paused seconds counted for nothing towards the button, so its full second is still to
  // run; 1.05 s passes it by a small margin.
  l.Seconds(1.05f);
  EXPECT_TRUE(l.fail().button->ActiveSelf());
  // The growth runs on unscaled time: a pause does not hold it.
  l.ui().SettPause(true);
  l.Seconds(0.35f);
  EXPECT_TRUE(Click(l, "button"));
  EXPECT_EQ(Time::TimeScale(), 1.f) << "closing unpauses";
}

TEST(Popups, ASecondOpeningFadesInToTheColourOfTheFirst) {
  Level l;
  Image& fade = *l.fail().fade;
  // Copied before the first opening, because the fade changes the image's colour in place.
  Color full = fade.color;
  l.ui().ShowFail();
  l.Seconds(0.4f);
  EXPECT_EQ(fade.color, full);
  // If the second opening took the colour it finds as its target, the backdrop would stay at alpha
  // 0.1. The popup must fade to the colour it saved the first time.
  fade.color = full.WithAlpha(0.1f);  // as a fade-out leaves it
  l.ui().FailPopup->SetActive(false);
  l.ui().ShowFail();
  l.Seconds(0.55f);
  EXPECT_EQ(fade.color, full);
  EXPECT_EQ(l.fail().saveFadeColor, full);
  auto& tint = *l.ui().FailPopup->GetComponent<FailPopup>();
  EXPECT_EQ(tint.bg_image->material.color, tint.finishColor_bg);
}

TEST(Settings, NameAndVersionLines) {
  Level l;
  ASSERT_TRUE(Click(l, "PauseButton"));
  l.Tick();
  auto& settings = *l.ui().SettingsPopup->GetComponent<SettingsPopup>();
  EXPECT_EQ(settings.GameName->text, "Keelguard");
  EXPECT_EQ(settings.GameVersion->text, "v1.4 2022");
}

TEST(Settings, VibrationOffGivesNoMorePulsesAndHoldsAfterARestart) {
  Level l;
  Haptics& haptics = l.engine().haptics();
  ASSERT_TRUE(Click(l, "SpeedButton"));
  EXPECT_EQ(haptics.PulseCount(), 1) << "every button of the interface pulses";
  ASSERT_TRUE(Click(l, "PauseButton"));
  l.Tick();
  auto* box = l.ui().SettingsPopup->Find("vibration")->GetComponent<UiCheckbox>();
  EXPECT_EQ(box->txt->text, "ON");
  ASSERT_TRUE(Click(l, "vibration"));
  EXPECT_EQ(box->txt->text, "OFF");
  EXPECT_EQ(box->CheckBoxImage->sprite, box->ImageOff);
  EXPECT_FALSE(DataBase::PlayerState().vibration);
  // Reads the file itself while the app is still running, so a setting held only in memory until
  // quitting would fail here.
  EXPECT_NE(files::ReadText(l.DataDir() / "player_state")->find(R"("vibration":false)"), std::string::npos)
      << "saved at once";
  // The baseline is taken after the switch was pressed, so the check below covers only the clicks
  // made with vibration off.
  int pulses = haptics.PulseCount();
  ASSERT_TRUE(Click(l, "CloseSettings"));
  ASSERT_TRUE(Click(l, "SpeedButton"));
  EXPECT_EQ(haptics.PulseCount(), pulses);

  // After the restart the haptics are fetched from the host again, since the reference above was
  // taken from the engine before it.
  l.RestartApp();
  ASSERT_TRUE(test::PlayOnAfterALoss(l));
  ASSERT_TRUE(Click(l, "SpeedButton"));
  EXPECT_EQ(l.engine().haptics().PulseCount(), 0) << "the stored setting holds from the app's start";

  // The other switches leave the haptic switch as it is.
  ASSERT_TRUE(Click(l, "PauseButton"));
  l.Tick();
  ASSERT_TRUE(Click(l, "music"));
  ASSERT_TRUE(Click(l, "sound"));
  EXPECT_FALSE(l.engine().haptics().IsEnabled());
}

// MUSIC is the record's setting, SOUND (the effects) a preference that leaves the record's text as
// it is; both are heard at once and hold after a restart.
TEST(Settings, TheMusicAndSoundSwitchesActAtOnceAndHoldAfterARestart) {
  Level l;
  Audio& audio = l.engine().audio();
  EXPECT_FALSE(audio.MusicOn()) << "a fresh record has the music off";
  EXPECT_TRUE(audio.EffectsOn()) << "a new player hears the effects";
  ASSERT_TRUE(Click(l, "PauseButton"));
  l.Tick();
  // Looks the checkbox up on each call, so the same lambda serves the settings window built after
  // the restart.
  auto box = [&l](const char* name) { return l.ui().SettingsPopup->Find(name)->GetComponent<UiCheckbox>(); };
  EXPECT_EQ(box("music")->txt->text, "OFF");
  EXPECT_EQ(box("sound")->txt->text, "ON");

  ASSERT_TRUE(Click(l, "music"));
  EXPECT_TRUE(audio.MusicOn()) << "at once, in the paused settings";
  EXPECT_TRUE(DataBase::PlayerState().music);
  // Taken after the music click and before the sound click, so the comparison below isolates what
  // the sound switch does to the record.
  const std::optional<std::string> record = files::ReadText(l.DataDir() / "player_state");
  ASSERT_TRUE(Click(l, "sound"));
  EXPECT_EQ(box("sound")->txt->text, "OFF");
  EXPECT_FALSE(audio.EffectsOn());
  EXPECT_EQ(files::ReadText(l.DataDir() / "player_state"), record) << "the record's text stays byte for byte";
  // The fallback is 1, so reading 0 proves that the preference was really stored.
  EXPECT_EQ(l.engine().preferences().GetInt(kSoundPreference, 1), 0);

  l.RestartApp();
  l.Tick(2);
  EXPECT_TRUE(l.engine().audio().MusicOn()) << "from the app's start";
  EXPECT_FALSE(l.engine().audio().EffectsOn());
  ASSERT_TRUE(test::PlayOnAfterALoss(l));
  ASSERT_TRUE(Click(l, "PauseButton"));
  l.Tick();
  EXPECT_EQ(box("music")->txt->text, "ON");
  EXPECT_EQ(box("sound")->txt->text, "OFF");
  ASSERT_TRUE(Click(l, "sound"));
  EXPECT_TRUE(l.engine().audio().EffectsOn());
}

// A question over a window (the reset question over the settings, the not-enough-coins notice over the
// shop) dims the whole screen behind an opaque window of its own, drawn after everything it covers.
TEST(Settings, AQuestionOverAWindowDimsTheScreenBehindAnOpaqueWindow) {
  Level l;
  // With no coins at all, tapping a skin for sale must bring up the notice instead of buying it.
  DataBase::PlayerState().money = 0;
  struct Case {
    const char* modal;
    const char* over;  // the window it asks over
    std::vector<const char*> taps;
  };
  // Both cases run in one game, so the second starts where the first ended: ResetNo closes the
  // question, and SkinsButton leads from the settings to the shop.
  const Case cases[] = {{"SureWindow", "SettingsPopup", {"PauseButton", "ResetButton"}},
                        {"NoManyPopup", "ShopWindow", {"ResetNo", "SkinsButton", "Skin3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modal);
    for (const char* tap : c.taps) ASSERT_TRUE(Click(l, tap));
    l.Seconds(0.4f);
    json::Json widgets = json::Json::parse(DescribeUi())["widgets"];
    Vector2 canvas = Canvas::Size();
    int fade = -1, lastBelow = -1;
    // The position in the widget list stands for the drawing order. The loop keeps the index of
    // the modal's fade and of the last widget that belongs to the covered window but not to the
    // modal, which may be nested inside it.
    for (int i = 0; i < static_cast<int>(widgets.size()); ++i) {
      std::string path = widgets[i]["path"];
      if (path.ends_with(std::string(c.modal) + "/Fade")) fade = i;
      if (path.find(std::string("/") + c.over + "/") != std::string::npos && path.find(c.modal) == std::string::npos)
        lastBelow = i;
    }
    // Stops the test before -1 could be used as an index.
    ASSERT_GE(fade, 0);
    Rect dim = test::RectOf(widgets[fade]["rect"]);
    EXPECT_TRUE(dim.x <= 0 && dim.y <= 0 && dim.x + dim.width >= canvas.x && dim.y + dim.height >= canvas.y);
    EXPECT_GT(fade, lastBelow) << "drawn over all of " << c.over;
    // The number of taps tells the cases apart: two for the reset question, three for the notice.
    // The button's parent is the window whose opacity counts.
    auto* window = Widgets::FindClickable(c.taps.size() == 2 ? "ResetNo" : "NoManyOk")->gameObject()->Parent();
    EXPECT_EQ(window->GetComponent<Image>()->color.a, 1.f) << "nothing shows through it";
  }
}

TEST(AnimatedPanel, ElementsAppearOneByOneAndClosingHandsBackToTheMenu) {
  Level l;
  UiScript& ui = l.ui();
  // A panel of four elements, backdrop and background.
  GameObject* panel = GameObject::Create("Panel", ui.gameObject());
  // Kept inactive while it is put together, so the opening starts only once the elements,
  // background and fade are all in place.
  panel->SetActive(false);
  panel->AddComponent<RectTransform>();
  auto* anim = panel->AddComponent<UiAnimationScript>();
  anim->UiScript = UiScript::instance;
  for (int i = 0; i < 4; ++i) {
    GameObject* e = GameObject::Create("e" + std::to_string(i), panel);
    e->AddComponent<RectTransform>();
    anim->AnimationObjects.push_back(e);
  }
  GameObject* bg = GameObject::Create("bg", panel);
  anim->bg = bg->AddComponent<RectTransform>();
  // The size and the fade colour set here are what the opening must end at; it starts from 600 by
  // 70.
  anim->bg->sizeDelta = {800, 900};
  anim->fade = bg->AddComponent<Image>();
  anim->fade->color = {0.1f, 0.2f, 0.3f, 0.7f};

  panel->SetActive(true);
  EXPECT_EQ(anim->bg->sizeDelta, (Vector2{600, 70}));
  // -1 means not yet seen, so only the first frame in which an element is active gets recorded.
  std::vector<int> shownAtFrame(4, -1);
  for (int frame = 1; frame <= 18; ++frame) {
    // At 0.0125 s a frame, the 0.05 s between elements is 4 frames, and the last one is due in
    // frame 16 of the 18 played.
    l.Tick(1, 0.0125f);  // 80 frames a second
    for (int i = 0; i < 4; ++i)
      if (shownAtFrame[static_cast<size_t>(i)] < 0 && anim->AnimationObjects[static_cast<size_t>(i)]->ActiveSelf())
        shownAtFrame[static_cast<size_t>(i)] = frame;
  }
  EXPECT_EQ(shownAtFrame, (std::vector<int>{4, 8, 12, 16})) << "0.05, 0.10, 0.15 and 0.20 s after opening";
  l.Seconds(0.3f);
  EXPECT_EQ(anim->bg->sizeDelta, (Vector2{800, 900}));
  EXPECT_EQ(anim->fade->color, (Color{0.1f, 0.2f, 0.3f, 0.7f}));
  EXPECT_EQ(anim->AnimationObjects[3]->LocalScale(), Vector3::One());

  // Closing hides the elements at once, but the panel itself stays active for between 0.1 s and
  // 0.2 s before the menu returns.
  anim->CloseObject();
  for (auto& e : anim->AnimationObjects) EXPECT_FALSE(e->ActiveSelf());
  l.Seconds(0.1f);
  EXPECT_TRUE(panel->ActiveSelf());
  l.Seconds(0.1f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(ui.SettingsBtn->ActiveSelf()) << "the menu came back";
  EXPECT_FALSE(ui.panelControl->ActiveSelf());
}

}  // namespace
}  // namespace kg
