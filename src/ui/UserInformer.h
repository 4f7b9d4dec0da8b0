// UserInformer: the kill meter. Every kill counts toward the next card choice; the kill that finds the
// meter full opens the card panel and moves to the next goal of `ImprovementsList`.
#pragma once

#include "platform/Behaviour.h"

namespace kg {

class UserInformer : public Behaviour {
 public:
  static Ref<UserInformer> instance;
  float counter_die = 0;

  void Awake() override { instance = this; }
  void AddCountDie();
  // The goal of the current card choice.
  int Goal() const;
};

}  // namespace kg
