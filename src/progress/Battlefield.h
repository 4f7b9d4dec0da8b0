// Battlefield: the battle as the game controller reaches it. The battle sits above the controller
// (its units read the controller's flags, bonuses and tables), so the controller never includes
// battle/; the battle layer implements this (battle/BattleLink.h) and the level scene hands it over.
// The operations keep the names of the managers they stand for.
#pragma once

#include "platform/engine/Math.h"

namespace kg {

class Battlefield {
 public:
  virtual ~Battlefield() = default;

  // ---- the vessel: its slots and the heroes on them ----
  virtual void StartGame() = 0;              // the record's heroes on their slots (a line-up built when it has
                                             // none), then the first wave
  virtual void StartLose() = 0;              // the record's heroes and slots taken away
  virtual Vector3 AddPlayer(int level) = 0;  // a hero on the first free open slot: where it stands
  virtual bool HasFreeSlot() const = 0;      // AddPlayer has a slot to place on
  virtual int HeroesOnVessel() const = 0;    // heroes standing on slots, those placed this frame among them
  virtual void AddSlot() = 0;
  virtual void Merge() = 0;
  virtual void AddPlayerHealth(float factor, bool isMax) = 0;
  virtual int GetUnlockPlace() const = 0;  // open slots
  virtual int PlacesCount() const = 0;     // all slots

  // ---- the target registry and the waves ----
  virtual int HeroesInRegistry() const = 0;  // live heroes the registry holds (a hero joins at its first frame)
  // The registry forgets every unit, and the count toward the bonus wave starts again (a wave
  // scheduled by the last one's end does not come).
  virtual void Lose() = 0;
};

}  // namespace kg
