/*
 * Turns the player record's level, which counts from zero, into the numbers and colours of the
 * menu strip, and sets a bar's fill and its slider from one value.
 */
#include "ui/GameProgress.h"

#include "core/DataBase.h"
#include "platform/engine/Statics.h"

namespace kg {

Ref<GameProgress> GameProgress::instance;
const Statics::OnResetInstance resetGameProgress{"GameProgress::instance", GameProgress::instance};

void GameProgress::SetLevel() {
  int level = DataBase::PlayerState().level;
  // Level 4 gives first 3, so the strip reads 4, 5, 6 with 5 as current.
  int first = level - level % 3;  // C++'s remainder is taken toward zero, as the strip's grouping wants
  for (size_t j = 0; j < levelsNumbers.size(); ++j) {
    int n = first + static_cast<int>(j) + 1;
    levelsNumbers[j]->text = std::to_string(n);
    size_t colour = n == level + 1 ? 1 : n > level + 1 ? 0 : 2;
    levelsBg.at(j)->color = bg_colors.at(colour);
  }
}

void ProgressBar::SetProgress(float val) {
  bar->fillAmount = val;
  slider->value = val;
}

}  // namespace kg
