// Coin: a coin or diamond pickup. It pops up with a spin, lands on the ground, drifts toward the vessel
// with the scrolling world and is collected by a tap, near the vessel, or at the end of the wave:
// it flies to the collection point and pays one unit, exactly once, while the run still goes on.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class Rigidbody;

class Coin : public Behaviour {
 public:
  bool isCoin = true;
  Ref<Rigidbody> rb;
  bool isGet = false;
  bool isDone = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& contact) override;
  void OnTap() override { Get(); }
  void Done();
  void Get() {
    if (!isDone) Done();
  }
};

}  // namespace kg
