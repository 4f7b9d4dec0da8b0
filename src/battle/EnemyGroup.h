// EnemyGroup: the root of a wave. It advances toward the vessel while its enemies walk and fight; a
// boss group halts at `bossPos`. When its last child is gone the wave is over.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class EnemyGroup : public Behaviour {
 public:
  float speed = 1.f;
  bool isBoss = false;
  float bossPos = 0.f;
  int Index = 0;

  void Init(int num) { Index = num - 1; }
  void Update() override;
};

}  // namespace kg
