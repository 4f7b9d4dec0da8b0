// LevelManager: the first scene's behaviour. One lives per process and survives every scene load; it
// announces the app start, marks the record so that the first game counts as a return (unless the
// system, not the player, ended the app this start restores), loads the
// level scene of the current level and makes sure the game-speed setting exists and holds 1 or 2.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

namespace kg {

class LevelManager : public Behaviour {
 public:
  static Ref<LevelManager> instance;
  std::vector<int> scenes;  // build index of each level's scene, by PlayerState::level

  void Awake() override;
  void Start() override;
  void NextLevel();
  void Restart() { StartLevel(); }

 private:
  void StartLevel();
  void ResetLevel();
  void EnsureGameSpeed();
  static void ResetSave();
};

}  // namespace kg
