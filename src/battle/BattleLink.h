// BattleLink: the battle layer's side of the game controller's Battlefield. The level scene puts one on
// its controller's object and hands it the scene's vessel (PlaceManager), wave director (EnemyManager)
// and target registry (TargetManager); each call goes to the one that owns it. It ends with its scene,
// so a controller never drives another scene's battle.
#pragma once

#include "platform/engine/Behaviour.h"
#include "progress/Battlefield.h"

namespace kg {

class EnemyManager;
class PlaceManager;
class TargetManager;

class BattleLink final : public Component, public Battlefield {
 public:
  Ref<PlaceManager> places;
  Ref<EnemyManager> waves;
  Ref<TargetManager> targets;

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
