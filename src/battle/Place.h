// Place: one slot of the vessel. Locked until unlocked; an unlocked slot holds at most one hero.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class Place : public Behaviour {
 public:
  Ref<GameObject> lockObjeck;
  Ref<GameObject> point;
  bool isLock = true;
  int index = 0;

  bool IsLock() const { return isLock; }
  Vector3 Point() const { return point->Position(); }
  void Start() override { lockObjeck->SetActive(isLock); }
  void Init(int idx) { index = idx; }
  void Unlock() {
    isLock = false;
    lockObjeck->SetActive(false);
  }
  void Lock() {
    isLock = true;
    lockObjeck->SetActive(true);
  }
};

}  // namespace kg
