// Bot: the built-in player of `--bot`. It looks at what the screen shows (which windows are open, which
// build buttons are lit, the cards offered, the coins and diamonds counted) and acts only by tapping
// buttons through the event system's click queue, the runner's `click` path. It thinks once every
// `thinkSeconds` of unscaled time, as a quick player would, and taps at most one button each time.
// The runner calls it before each frame's tick; it never changes game state itself.
#pragma once

#include <string>

namespace kg {

class Bot {
 public:
  explicit Bot(float thinkSeconds = 0.3f) : thinkSeconds_(thinkSeconds) {}
  void BeforeTick();
  int Clicks() const { return clicks_; }

 private:
  bool Think();
  bool ClosePopups();
  bool ChooseStartOffer();
  bool ChooseCard();
  bool Build();
  bool BuyUpgrade(const char* const names[3]);
  bool Tap(const std::string& name);

  float thinkSeconds_;
  double nextThink_ = 0;
  int clicks_ = 0;
};

}  // namespace kg
