// A new player's first-run hints: the first one shows once its purchase can be made, a finger's tap on
// its button ends it, the next comes when its own purchase can be made, and none comes back: not
// after a restart, not on a fresh record after a progress reset, not for a player who played before.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "UiDriver.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/FirstGameHints.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Tap;

struct Hints : test::GameHost {
  FirstGameHints& hints() { return *FindObjectsOfType<FirstGameHints>(true).at(0); }
  // The hint's words as the screen shows them, empty when none shows.
  std::string Shown() {
    json::Json caption = test::UiWidget("Hint/Caption/Text");
    EXPECT_EQ(caption.is_null(), test::UiWidget("Hint/Hand").is_null())
        << "the words and the hand come and go together";
    return caption.is_null() ? "" : caption.value("text", "");
  }
  PlayerState& state() { return DataBase::PlayerState(); }
  Preferences& prefs() { return engine().preferences(); }
};

TEST(FirstGameHints, AFreshStartShowsEachHintOnceItCanBeTappedAndTheTapEndsIt) {
  Hints h;
  h.Boot();
  h.Tick(3);
  EXPECT_EQ(h.Shown(), "") << "nothing can be bought yet: one slot, one hero, no coins";
  EXPECT_EQ(h.prefs().GetInt("hints"), 1);

  h.state().money = static_cast<float>(GameManager::instance->slotsCost[1]);
  h.Tick();
  EXPECT_EQ(h.Shown(), "OPEN A NEW SLOT");
  ASSERT_TRUE(Tap(h, "AddSlotButton"));
  h.Tick();
  EXPECT_EQ(h.Shown(), "") << "the tap it asked for ended it";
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

TEST(FirstGameHints, AHintEndedStaysEndedOnAFreshRecordAndOnlyTheFirstRunHasThem) {
  Hints h;
  h.prefs().SetInt("hints", 1);
  h.prefs().SetInt("hint_slot", 1);  // tapped before a progress reset: the preferences outlive the record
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
