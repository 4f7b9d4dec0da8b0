// HPBar: the small health bar above heroes, enemies and obstacles. `bar` is the whole bar (hidden
// until the first hit); `fillImage` is the part whose horizontal extent shows the health, 0 to 1.
// Without them (where nothing watches) it only keeps the health's share.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class HPBar : public Behaviour {
 public:
  Ref<GameObject> bar;
  Ref<GameObject> fillImage;

  void Start() override { Show(false); }
  void Show(bool isShow) {
    if (bar) bar->SetActive(isShow);
  }
  void SetProgress(float val);
  float Progress() const { return progress_; }

 private:
  float progress_ = 1.f;
};

}  // namespace kg
