// EnemyManager: the wave director. It spawns one wave at a time from the group templates at a start
// point ahead of the vessel, balances waves that are too weak for the heroes, thins the waves that
// follow a loss, and after each wave schedules the next; every few waves comes a bonus wave.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class EnemyGroup;

class EnemyManager : public Behaviour {
 public:
  static Ref<EnemyManager> instance;
  std::vector<Template> prefabGroups;
  Template prefabBonus;
  Ref<GameObject> startPoint;
  float timeNextGroup = 3.f;
  int curWaveIndex = 0;
  // What the last ordinary spawn did to its wave, for the runner's report: the strengths compared and
  // the balance ratio applied (0 when the wave was not strengthened), or the enemies thinned out (-1
  // when it was not thinned).
  struct Adjustment {
    float players = 0, enemies = 0, ratio = 0;
    int removed = -1;
  } lastSpawn;

  void Awake() override { instance = this; }
  void StartGame() { AddGroup(); }
  void EndWave();
  // Whether the wave spawned next is the bonus wave.
  bool NextIsBonus() const;
  // Also cancels the next wave that the end of the last one scheduled: a lost run sends no more.
  void Lose() {
    curWaveIndex = 0;
    ++losses_;
  }

  // The most a wave is strengthened by, as the ratio of wanted to found strength; the shipped waves
  // need at most a few hundred thousand.
  static constexpr float kMaxBalanceRatio = 1e7f;

 private:
  void AddGroup();
  EnemyGroup& Spawn(const Template& group);
  void Balance(EnemyGroup& group);
  // Wave strength: the heroes' power in the scene, and a wave's enemies' power.
  float CalcPlayerGroup();
  float CalcEnemyGroup(EnemyGroup& enemyGroup);
  void Thin(EnemyGroup& group);
  int losses_ = 0;
};

}  // namespace kg
