// ITarget: every unit that can be hit (heroes, enemies, obstacles).
#pragma once

#include "platform/engine/GameObject.h"

namespace kg {

class ITarget {
 public:
  virtual ~ITarget() = default;
  // Takes `dmg` points; `isHitEffect` picks the effect a hero shows (hit or smoke).
  virtual void Damage(float dmg, bool isHitEffect) = 0;
  // The object whose world position is the unit's position.
  virtual GameObject* GetTransform() = 0;
  virtual float GetHp() = 0;
  virtual float GetDmg() = 0;
};

}  // namespace kg
