// A new player's first-run hints: from the first frame the first purchase's goal shows (its price, no
// hand), its hint once the purchase can be made, a finger's tap on its button ends it, the next comes
// when its own purchase can be made, and none comes back after a restart or for a player who played
// before; a progress reset makes a new player, whose first run has them all again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHost.h"
#include "UiDriver.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/FirstGameHints.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Tap;

struct Hints : test::GameHost {
  FirstGameHints& hints() { return *FindObjectsOfType<FirstGameHints>(true).at(0); }
  // The hint's words as the screen shows them, empty when none shows. The hand shows with the words,
  // but for a goal: the price of a purchase that only lacks coins, on a grey button.
  std::string Shown() {
    json::Json caption = test::UiWidget("Hint/Caption/Text");
    bool goal = hints().ShowingGoal();
    EXPECT_EQ(!caption.is_null() && !goal, !test::UiWidget("Hint/Hand").is_null())
        << "the hand shows with the words of a hint, not with a goal's";
    return caption.is_null() ? "" : caption.value("text", "");
  }
  std::string SlotGoal() { return std::to_string(GameManager::instance->slotsCost[1]) + " COINS FOR A SLOT"; }
  PlayerState& state() { return DataBase::PlayerState(); }
  Preferences& prefs() { return engine().preferences(); }
};

TEST(FirstGameHints, AFreshStartShowsEachHintOnceItCanBeTappedAndTheTapEndsIt) {
  Hints h;
  h.Boot();
  h.Tick(2);
  EXPECT_EQ(h.Shown(), h.SlotGoal()) << "from the first frame: nothing can be bought yet, a slot is the goal";
  EXPECT_EQ(h.prefs().GetInt("hints"), 1);

  h.state().money = static_cast<float>(GameManager::instance->slotsCost[1]);
  h.Tick();
  EXPECT_EQ(h.Shown(), "OPEN A NEW SLOT");
  ASSERT_TRUE(Tap(h, "AddSlotButton"));
  h.Tick();
  EXPECT_EQ(h.Shown(), "5 COINS FOR A HERO") << "the tap it asked for ended it; a hero for the slot is the goal";
  EXPECT_EQ(h.prefs().GetInt("hint_slot"), 1);

  h.state().money = 1000;  // a hero for the new slot, and another slot
  h.Tick();
  EXPECT_EQ(h.Shown(), "ADD A HERO") << "the slot's hint does not come back";
  UiScript::instance->ShowImprove();  // a window over the game: no hint over it
  h.Tick();
  EXPECT_EQ(h.Shown(), "");
  UiScript::instance->HideImprove();
  h.Tick();
  ASSERT_TRUE(Tap(h, "AddHeroButton"));
  h.Tick();
  EXPECT_EQ(h.Shown(), "MERGE TWO HEROES") << "two heroes of level 0";
  ASSERT_TRUE(Tap(h, "MergeButton"));
  h.Tick();
  EXPECT_EQ(h.Shown(), "");
  EXPECT_TRUE(h.Errors().empty());

  // The app closed and started again: coming back loses the run, and the first run's hints are over.
  h.RestartApp();
  h.Tick(3);
  h.state().money = 1000;
  h.Tick(60);
  EXPECT_EQ(h.Shown(), "");
  EXPECT_EQ(h.prefs().GetInt("hints"), 0);
}

// A new player who does what the hints say, a moment after each shows. Whenever a hint shows its
// hand, the button it points at must take the tap and buy: a hand on a grey button tells the player to
// tap something that does nothing. From the first frame the slot is the goal; the first wave pays for
// it within five seconds, so its hint shows then.
TEST(FirstGameHints, AHintPointsOnlyAtAButtonATapCanUseNowFromTheFirstWaveOn) {
  Hints h;
  h.Boot();
  std::vector<std::string> shown, goals;
  std::string firstWave;  // the wave label when the first hint showed
  float firstHint = -1;   // seconds of play when it showed
  int showingFor = 0;     // frames the current hint has shown
  int cardFor = 0;        // frames the card panel has shown
  auto tapped = [&] {
    return h.prefs().HasKey("hint_hero") && h.prefs().HasKey("hint_merge") && h.prefs().HasKey("hint_slot");
  };
  for (int frame = 0; frame < 150 * 60 && !tapped(); ++frame) {
    h.Tick();
    if (test::Showing(UiScript::instance->Improvements.Get()) && ++cardFor >= 30) {
      ASSERT_TRUE(Tap(h, "Card0"));  // the card choice that the kills bring
      cardFor = 0;
    }
    int step = h.hints().Showing();
    std::string text = h.Shown();
    if (step < 0) {
      ASSERT_EQ(text, "") << "frame " << frame;
      showingFor = 0;
      continue;
    }
    if (h.hints().ShowingGoal()) {
      if (goals.empty() || goals.back() != text) goals.push_back(text);
      showingFor = 0;
      continue;
    }
    ButtonControl& button = *h.hints().steps[static_cast<size_t>(step)].button;
    ASSERT_TRUE(button.IsPossible()) << "\"" << text << "\" on a button a tap cannot use, frame " << frame;
    Rect hand = test::RectOf(test::UiWidget("Hint/Hand")["rect"]);
    Rect face = button.gameObject()->GetComponent<RectTransform>()->CanvasRect();
    ASSERT_TRUE(test::Overlap(hand, face)) << "the hand lies on the button it asks for";
    if (shown.empty()) firstWave = UiScript::instance->Level_number->text, firstHint = frame / 60.f;
    if (shown.empty() || shown.back() != text) {
      shown.push_back(text);
      showingFor = 0;
    }
    if (++showingFor < 30) continue;  // half a second to see it
    float coins = h.state().money;
    ASSERT_TRUE(Tap(h, button.gameObject()->Name()));
    EXPECT_LT(h.state().money, coins) << "the tap on \"" << text << "\" bought";
    EXPECT_NE(h.Shown(), text) << "and ended its hint";
  }
  EXPECT_TRUE(tapped()) << "each hint was shown and tapped within the first run's 150 s";
  ASSERT_FALSE(goals.empty());
  EXPECT_EQ(goals[0], h.SlotGoal()) << "the first words shown";
  EXPECT_EQ(firstWave, "1") << "the first wave's coins buy something";
  EXPECT_GE(firstHint, 0.f);
  EXPECT_LE(firstHint, 5.f) << "the first purchase can be made within five seconds";
  EXPECT_EQ(shown, (std::vector<std::string>{"OPEN A NEW SLOT", "ADD A HERO", "MERGE TWO HEROES"}))
      << "a slot, a hero for it, then the two heroes merged";
  EXPECT_TRUE(h.Errors().empty());
}

TEST(FirstGameHints, AHintEndedStaysEndedOnAFreshRecordAndOnlyTheFirstRunHasThem) {
  Hints h;
  h.prefs().SetInt("hints", 1);
  h.prefs().SetInt("hint_slot", 1);  // tapped earlier in this first run, before the app was closed
  h.Boot();
  h.Tick(3);
  h.state().money = 1000;
  h.Tick();
  EXPECT_EQ(h.Shown(), "") << "only the slot can be bought, and its hint is over";
  ASSERT_TRUE(Tap(h, "AddSlotButton"));  // a slot for a hero
  h.Tick();
  EXPECT_EQ(h.Shown(), "ADD A HERO");

  GameManager::instance->Lose();  // the first run ends; the next has no hints
  h.Tick();
  EXPECT_EQ(h.prefs().GetInt("hints"), 0);
  EXPECT_EQ(h.Shown(), "");
}

TEST(FirstGameHints, AProgressResetBringsThemBackAsToANewPlayer) {
  Hints h;
  h.prefs().SetInt("sound", 0);  // a setting, not progress: it stays
  h.Boot();
  h.Tick(3);
  h.state().money = 1000;
  h.Tick();
  ASSERT_EQ(h.Shown(), "OPEN A NEW SLOT");
  ASSERT_TRUE(Tap(h, "AddSlotButton"));
  GameManager::instance->Lose();  // the first run is over, and its hints with it
  h.Tick();
  ASSERT_EQ(h.prefs().GetInt("hints"), 0);
  ASSERT_TRUE(test::PlayOnAfterALoss(h));

  ASSERT_TRUE(test::Click(h, "PauseButton"));
  ASSERT_TRUE(test::Click(h, "ResetButton"));
  ASSERT_TRUE(test::Click(h, "ResetYes"));
  auto playing = [] { return GameManager::instance && GameManager::instance->IsGame(); };
  h.Tick();
  for (int i = 0; i < 240 && !playing(); ++i) h.Tick();
  ASSERT_TRUE(playing()) << "a fresh game after the reset";
  h.Tick(2);
  EXPECT_EQ(h.prefs().GetInt("hints"), 1);
  h.state().money = 1000;
  h.Tick();
  EXPECT_EQ(h.Shown(), "OPEN A NEW SLOT") << "the slot's hint, tapped before the reset, shows again";
  EXPECT_EQ(h.prefs().GetInt("sound", 1), 0);
  EXPECT_TRUE(h.Errors().empty());
}

TEST(FirstGameHints, APlayerWhoPlayedBeforeGetsNone) {
  Hints h;
  h.state().isFirstGame = true;  // a record that has started a game
  h.state().money = 1000;
  h.state().slots = {0, 1};
  h.Boot();
  h.Tick(3);
  EXPECT_EQ(h.prefs().GetInt("hints", -1), 0);
  EXPECT_EQ(h.Shown(), "");
}

}  // namespace
}  // namespace kg
