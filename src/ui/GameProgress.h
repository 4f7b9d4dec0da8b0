// GameProgress: the menu's strip of three level numbers, coloured as passed, current and ahead, redrawn
// from the record's level (the developer keys L and K step it while it shows, without saving). ProgressBar: a plain
// fill with a slider, set from the screen flow controller.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class GameProgress : public Behaviour {
 public:
  static Ref<GameProgress> instance;
  std::vector<Color> bg_colors;  // 0 levels ahead, 1 the current level, 2 levels passed
  std::vector<Ref<Image>> levelsBg;
  std::vector<Ref<Text>> levelsNumbers;

  void Awake() override { instance = this; }
  void Start() override { SetLevel(); }
  void SetLevel();
};

class ProgressBar : public Behaviour {
 public:
  Ref<Image> bar;
  Ref<Slider> slider;

  void SetProgress(float val);
};

}  // namespace kg
