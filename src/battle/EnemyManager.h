// EnemyManager: the wave director (stand-in: counts waves toward the next bonus wave).
#pragma once

#include "platform/Behaviour.h"

namespace kg {

class EnemyManager : public Behaviour {
 public:
  static Ref<EnemyManager> instance;
  int curWaveIndex = 0;
  void Awake() override { instance = this; }
  void StartGame() {}
  void Lose() { curWaveIndex = 0; }
};

}  // namespace kg
