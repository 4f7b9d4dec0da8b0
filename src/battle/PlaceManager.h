// PlaceManager: the vessel's slots and the heroes on them (stand-in: the record side only, until the
// battle brings slots and heroes into the scene).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace kg {

class PlaceManager : public Behaviour {
 public:
  static Ref<PlaceManager> instance;
  void Awake() override { instance = this; }

  void StartGame();
  void StartLose();
  int GetUnlockPlace() const { return 0; }
  int PlacesCount() const { return 0; }
  Vector3 AddPlayer(int /*level*/) { return {}; }
  void AddSlot() {}
  void Merge() {}
  void AddPlayerHealth(float /*val*/, bool /*isMax*/) {}
};

}  // namespace kg
