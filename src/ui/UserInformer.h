// UserInformer: the kill meter. Every kill of a running game counts toward the next card choice (a death
// after the run is lost counts nothing); the kill that finds the meter already full opens the card
// panel (so a goal of N opens it on kill N + 1) and moves to the next goal of `ImprovementsList`. Its two fills show
// the count against the goal and flash on every kill.
#pragma once

#include <vector>

#include "core/PlayerState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/Widgets.h"

namespace kg {

struct UserInformerProgress {
  UpgradeType type = UpgradeType::addStartUnit;
  Ref<Image> progress;
};

class UserInformer : public Behaviour {
 public:
  static Ref<UserInformer> instance;
  std::vector<UserInformerProgress> progresses;
  float counter_die = 0;
  Ref<Image> progress_txt;
  Ref<Image> progress_bg;
  Color color_start = Color::White();
  Color color_finish = Color::White();
  TweenHandle color_tween;

  // Registers the instance; every enemy's death counts (GameEvents::OnEnemyDied).
  void Awake() override;
  void AddCountDie();
  void UpdateProgress(UpgradeType type, float val);
  // The goal of the current card choice.
  int Goal() const;
};

}  // namespace kg
