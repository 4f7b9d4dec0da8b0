// Bot: the built-in player of `--bot`. It looks at what the screen shows (which windows are open, which
// build buttons are lit, the cards offered, the coins and diamonds counted) and acts only by tapping
// buttons through the event system's click queue, the runner's `click` path. It thinks once every
// `thinkSeconds` of unscaled time, as a quick player would, and taps at most one button each time.
// The runner calls it before each frame's tick; it never changes game state itself.
//
// Its profile is the kind of player it stands for, so that a designer can see what each gets out of
// the game: `idle` only closes popups and takes a card when offered, `builder` also spends its coins
// on heroes, merges and slots, `spender` also buys a lasting upgrade on every start offer its diamonds
// pay for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTables.h"
#include "platform/engine/Object.h"

namespace kg {

class Button;

enum class BotProfile { idle, builder, spender };

// The profile named `name` ("idle", "builder", "spender"), or none.
std::optional<BotProfile> ParseBotProfile(std::string_view name);
const char* NameOf(BotProfile profile);

class Bot {
 public:
  explicit Bot(BotProfile profile = BotProfile::builder, float thinkSeconds = 0.3f)
      : profile_(profile), thinkSeconds_(thinkSeconds) {}
  void BeforeTick();
  int Clicks() const { return clicks_; }
  BotProfile Profile() const { return profile_; }

  // The cards it took, with the unscaled time of the tap.
  struct Pick {
    double time;
    CardType type;
  };
  const std::vector<Pick>& Picks() const { return picks_; }

 private:
  bool Think();
  bool ClosePopups();
  bool ChooseStartOffer();
  bool ChooseCard();
  bool Build();
  bool BuyUpgrade();
  // The build button of that name, lit and reached by a tap, or none (see Build).
  Button* LitBuildButton(Ref<Button>& known, const char* name);
  bool Tap(const std::string& name);
  bool Tap(Button& button);

  BotProfile profile_;
  float thinkSeconds_;
  double nextThink_ = 0;
  int clicks_ = 0;
  std::vector<Pick> picks_;
  // The build buttons as last found by name; searched for again once gone (a new level scene).
  Ref<Button> mergeButton_, heroButton_, slotButton_;
};

}  // namespace kg
