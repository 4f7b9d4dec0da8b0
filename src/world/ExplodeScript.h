// ExplodeScript: an effect that removes itself 2 s of game time after it appears.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class ExplodeScript : public Behaviour {
 public:
  bool enemySound = true;  // kept for the scene; not read
  void Start() override {
    Invoke("DestroyExplode", 2.f, [this] { DestroyExplode(); });
  }
  void DestroyExplode() { Destroy(gameObject()); }
};

}  // namespace kg
