/*
 * Stores the raw share and scales the fill by it, never below zero.
 */
#include "battle/HPBar.h"

namespace kg {

void HPBar::SetProgress(float val) {
  progress_ = val;
  if (!fillImage) return;
  Vector3 s = fillImage->LocalScale();
  s.x = val < 0 ? 0 : val;
  fillImage->SetLocalScale(s);
}

}  // namespace kg
