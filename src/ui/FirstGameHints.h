// FirstGameHints: a new player's first run gets a light hint for each build button: a pulsing hand on
// the button and a few words above it. A hint shows once its purchase is possible (HERO, MERGE, SLOT:
// one at a time, in that order when several are), and the tap it asks for ends it for good. While
// none is possible, the first hint not yet ended whose purchase lacks only coins shows its goal
// instead, the words with the price and no hand (a hand on a grey button would ask for a tap that does
// nothing): so a new player reads "3 COINS FOR A SLOT" from the first frame. Only a
// new player's first run has them: once it ends (lost, won, or lost by coming back after the app was
// closed) the hints not yet shown never come, and a player who played before they existed never sees
// one. What is over is kept in the preferences ("hints", and "hint_hero" and so on per hint), never in
// the player record; a progress reset forgets it, so that the fresh record's first run has the hints
// again, as a new player's does. Runs in the per-frame update, after the build buttons have refreshed.
#pragma once

#include <string>
#include <vector>

#include "core/GameTables.h"
#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class ButtonControl;

class FirstGameHints : public Behaviour {
 public:
  // "hints": 1 while the hints of a new player's first run are on, 0 once they are over.
  static constexpr const char* kKey = "hints";
  // Each hint's own key, set once its tap is made: HERO, MERGE, SLOT.
  static constexpr const char* kStepKeys[] = {"hint_hero", "hint_merge", "hint_slot"};
  // Forgets what is over (a progress reset): the next scene decides afresh from its record.
  static void Forget();

  struct Step {
    Ref<ButtonControl> button;
    std::string key;   // the preference set once the hint's tap is made
    std::string text;  // the words above the button
    std::string goal;  // the words while only coins are lacking, "{}" standing for the price
  };
  std::vector<Step> steps;  // in the order they are offered
  Ref<GameObject> panel;    // the build panel: hints show only while it does
  Ref<RectTransform> hand;  // moved onto the button
  Ref<RectTransform> caption;
  Ref<Text> captionText;
  float captionGap = 20;  // canvas units between the words and the top of the panel

  void Awake() override;
  void Start() override;
  void Update() override;

  // The step whose hint shows, -1 when none does; whether it shows its goal (no hand).
  int Showing() const { return showing_; }
  bool ShowingGoal() const { return goal_; }

 private:
  void Show(int step, bool goal = false);
  std::vector<bool> possible_;  // per step, as of the last update: its tap would buy
  int showing_ = -1;
  bool goal_ = false;
  bool over_ = false;  // the hints were found over: none shows again in this scene
};

}  // namespace kg
