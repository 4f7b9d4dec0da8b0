// BattleLink: the battle layer's side of the game controller's Battlefield. It forwards each call to the
// manager that owns it: the vessel (PlaceManager), the wave director (EnemyManager) and the target
// registry (TargetManager). It holds nothing of its own; one serves every scene.
#pragma once

#include "progress/Battlefield.h"

namespace kg {

class BattleLink final : public Battlefield {
 public:
  static BattleLink& Instance();

  void StartGame() override;
  void StartLose() override;
  Vector3 AddPlayer(int level) override;
  bool HasFreeSlot() const override;
  void AddSlot() override;
  void Merge() override;
  void AddPlayerHealth(float factor, bool isMax) override;
  int GetUnlockPlace() const override;
  int PlacesCount() const override;
  int HeroesOnVessel() const override;
  int HeroesInRegistry() const override;
  void Lose() override;
};

}  // namespace kg
