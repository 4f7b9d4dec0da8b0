// A player's path with a finger and no keyboard: every window of the interface (docs/runner.md) is
// opened and closed by taps where its buttons are drawn, and after every close the player is back in
// a playable game, or on the menu where one tap plays on. No developer key is pressed.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "UiDriver.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/SettingsPopup.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::GameHost;
using test::Showing;
using test::Tap;

struct Path : GameHost {
  UiScript& ui() { return *UiScript::instance; }

  // Every window that covers the game, by name.
  std::vector<std::pair<const char*, GameObject*>> Windows() {
    UiScript& u = ui();
    return {{"StartStuff", u.StartStuff.Get()},       {"Improvements", u.Improvements.Get()},
            {"ShopWindow", u.ShopWindow.Get()},       {"PanelSkinProgress", u.PanelSkinProgress.Get()},
            {"SettingsPopup", u.SettingsPopup.Get()}, {"WinPopup", u.WinPopup.Get()},
            {"FailPopup", u.FailPopup.Get()},         {"menu", u.Informer.Get()}};
  }

  // Running at the stored speed with the build panel in reach of a finger and nothing over it.
  void ExpectPlaying() {
    EXPECT_TRUE(GameManager::instance->IsGame());
    EXPECT_EQ(Time::TimeScale(), UiScript::StoredSpeed());
    for (auto [name, window] : Windows()) EXPECT_FALSE(Showing(window)) << name << " still shows";
    EXPECT_TRUE(Showing(ui().panelControl.Get()));
    Button* build = Widgets::FindClickable("panelControl/AddHeroButton");
    ASSERT_TRUE(build);
    EXPECT_EQ(Widgets::HitTest(build->gameObject()->GetComponent<RectTransform>()->CanvasRect().Center()).button,
              build);
    const double time = engine().clock().time;
    Tick(6);
    EXPECT_GT(engine().clock().time, time) << "game time runs";
  }

  // After a close: the game plays on, or the menu shows and one tap on it plays on.
  void ExpectPlayableAfterClose(const char* what) {
    SCOPED_TRACE(std::string("after closing ") + what);
    Seconds(0.4f);  // the closing tweens
    if (Showing(ui().Informer.Get())) {
      ASSERT_TRUE(Tap(*this, "Informer"));
      Seconds(0.3f);
    }
    ExpectPlaying();
  }

  // Plays on as a new player does, until `done` or `seconds` pass: takes the first card whenever the
  // card panel opens, tries again after a loss, and buys heroes while fewer than three stand and the
  // slots for them.
  bool PlayUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) {
      if (done()) return true;
      GameManager& game = *GameManager::instance;
      if (Showing(ui().Improvements.Get()) && Widgets::FindClickable("Card0"))
        Tap(*this, "Card0");
      else if (Showing(ui().FailPopup.Get()) && Widgets::FindClickable("FailPopup/Window/button"))
        Tap(*this, "FailPopup/Window/button");
      else if (game.IsGame() && DataBase::PlayerState().units.size() < 3 &&
               game.IsAvailableUpdate(ButtonControlType::addHero) &&
               DataBase::PlayerState().money >= static_cast<float>(game.GetCost(ButtonControlType::addHero)))
        Tap(*this, "AddHeroButton");
      else if (game.IsGame() && DataBase::PlayerState().slots.size() < 3 &&
               game.IsAvailableUpdate(ButtonControlType::addSlot) &&
               DataBase::PlayerState().money >= static_cast<float>(game.GetCost(ButtonControlType::addSlot)))
        Tap(*this, "AddSlotButton");
      Seconds(0.25f);
    }
    return done();
  }
};

TEST(PlayerPath, EveryWindowOpensAndClosesByTapsBackIntoAPlayableGame) {
  Path p;
  p.engine().preferences().SetInt("show_ps", 1);  // asks for the skin progress panel at the start
  PlayerState& s = DataBase::PlayerState();
  s.money = 60;
  p.Boot();
  p.Tick(3);

  // The skin progress panel, at the start.
  ASSERT_TRUE(Showing(p.ui().PanelSkinProgress.Get()));
  ASSERT_TRUE(Tap(p, "SkinProgressOk"));
  p.ExpectPlayableAfterClose("PanelSkinProgress");

  // The card panel, when the kill meter fills: the game waits while it shows.
  ASSERT_TRUE(p.PlayUntil([&] { return Showing(p.ui().Improvements.Get()); }, 180)) << "no card panel in 3 minutes";
  EXPECT_EQ(Time::TimeScale(), 0.f) << "the card panel pauses the game";
  p.Seconds(0.5f);
  ASSERT_TRUE(Tap(p, "Card1")) << "the cards drop in while the game waits";
  p.ExpectPlayableAfterClose("Improvements");

  // The settings, the pause; the reset question and its way back.
  ASSERT_TRUE(Tap(p, "PauseButton"));
  EXPECT_EQ(Time::TimeScale(), 0.f);
  ASSERT_TRUE(Tap(p, "vibration"));
  ASSERT_TRUE(Tap(p, "vibration"));
  ASSERT_TRUE(Tap(p, "ResetButton"));
  auto face = [](const char* name) {
    return Widgets::FindClickable(name)->gameObject()->GetComponent<Image>()->sprite;
  };
  EXPECT_EQ(face("ResetYes"), p.content().Ui().danger) << "the destructive choice looks like one";
  EXPECT_NE(face("ResetYes"), face("ResetNo"));
  p.Seconds(0.3f);
  EXPECT_EQ(p.ui().SettingsPopup->LocalScale(), Vector3::One()) << "the question settles at full size while paused";
  ASSERT_TRUE(Tap(p, "ResetNo"));
  ASSERT_TRUE(Tap(p, "CloseSettings"));
  p.ExpectPlayableAfterClose("SettingsPopup");

  // The shop, from the settings: a skin too dear, then one bought; closing it leads to the menu.
  ASSERT_TRUE(p.PlayUntil([&] { return s.money >= 100; }, 240));
  ASSERT_TRUE(Tap(p, "PauseButton"));
  ASSERT_TRUE(Tap(p, "SkinsButton"));
  p.Seconds(0.4f);
  EXPECT_TRUE(Showing(p.ui().ShopWindow.Get()));
  EXPECT_EQ(Time::TimeScale(), 0.f) << "the shop opens over the paused game";
  ASSERT_TRUE(Tap(p, "Skin10"));
  p.Seconds(0.4f);
  ASSERT_TRUE(Tap(p, "NoManyOk"));
  p.Seconds(0.2f);
  const float coins = s.money;
  ASSERT_TRUE(Tap(p, "Skin1"));  // skin 0 is the one in use
  EXPECT_TRUE(s.ShopItems[1].isBuy);
  EXPECT_EQ(s.money, coins - 100);
  ASSERT_TRUE(Tap(p, "CloseShop"));
  p.Seconds(0.4f);
  EXPECT_TRUE(Showing(p.ui().Informer.Get())) << "the menu, TAP TO PLAY";
  // From the menu: the shop and the settings again, each closed.
  ASSERT_TRUE(Tap(p, "ShopBnt"));
  p.Seconds(0.4f);
  ASSERT_TRUE(Tap(p, "CloseShop"));
  p.Seconds(0.4f);
  ASSERT_TRUE(Tap(p, "SettingsBtn"));
  ASSERT_TRUE(Tap(p, "CloseSettings"));
  p.ExpectPlayableAfterClose("the menu's settings");

  // The fail popup: the app closed and opened again counts as a lost run (+5 diamonds, enough for
  // the start offer of the next run).
  s.diamond = 10;
  p.RestartApp();
  p.Tick(3);
  ASSERT_TRUE(Showing(p.ui().FailPopup.Get()));
  p.Seconds(1.5f);
  ASSERT_TRUE(Tap(p, "FailPopup/Window/button"));
  p.Seconds(1.2f);

  // The start offer of the new run: a lasting upgrade bought.
  ASSERT_TRUE(Showing(p.ui().StartStuff.Get()));
  EXPECT_EQ(Time::TimeScale(), 0.f);
  ASSERT_TRUE(Tap(p, "StartUnitButton"));
  p.ExpectPlayableAfterClose("StartStuff");

  // The win popup has no trigger in play (a scene event may call Win); its close is a tap as well.
  GameManager::instance->Win();
  p.Seconds(1.5f);
  ASSERT_TRUE(Tap(p, "WinPopup/Window/button"));
  p.Seconds(1.2f);
  p.ExpectPlayableAfterClose("WinPopup");
  EXPECT_TRUE(p.Errors().empty()) << p.Errors().front();
}

TEST(PlayerPath, FromAFreshStartTapsBuyASkinAndThePlayGoesOn) {
  Path p;
  p.Boot();
  p.Tick(3);
  PlayerState& s = DataBase::PlayerState();
  ASSERT_TRUE(p.PlayUntil([&] { return s.money >= 100; }, 900))
      << "no 100 coins in 15 minutes: " << ToSaveText(s) << DescribeGame();
  ASSERT_TRUE(Tap(p, "PauseButton"));
  ASSERT_TRUE(Tap(p, "SkinsButton"));
  p.Seconds(0.4f);
  ASSERT_TRUE(Tap(p, "Skin1"));
  EXPECT_TRUE(s.ShopItems[1].isBuy);
  ASSERT_TRUE(Tap(p, "CloseShop"));
  p.ExpectPlayableAfterClose("ShopWindow");
  const int wave = s.indexGroup;
  ASSERT_TRUE(p.PlayUntil([&] { return s.indexGroup > wave; }, 120)) << "the next wave comes";
  EXPECT_TRUE(p.Errors().empty()) << p.Errors().front();
}

}  // namespace
}  // namespace kg
