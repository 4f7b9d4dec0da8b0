// The real level scene with a chosen player record and, when asked, chosen wave templates: the record
// is set before the level starts, the templates between the scene's build and its first game.
#pragma once

#include <functional>

#include "GameHost.h"
#include "app/Templates.h"
#include "battle/EnemyManager.h"
#include "core/DataBase.h"

namespace kg::test {

struct BattleHost : GameHost {
  using GameHost::GameHost;
  // `setup` edits the record (it already holds the starting line-up); `waves` replaces the templates.
  void Start(const std::function<void(PlayerState&)>& setup = {}, std::vector<WaveSpec> waves = {}) {
    PlayerState& s = DataBase::PlayerState();
    if (setup) setup(s);
    Boot();
    Tick();  // the level scene is built at the end of this frame
    if (!waves.empty()) {
      EnemyManager::instance->prefabGroups.clear();
      for (const WaveSpec& w : waves)
        EnemyManager::instance->prefabGroups.push_back(templates::Wave(w, content().Battle()));
    }
    Tick();  // the game starts
  }
};

inline std::shared_ptr<UnitItem> Unit(int slot, int level) { return std::make_shared<UnitItem>(UnitItem{slot, level}); }

// A wave that stands still with `count` enemies at world z (far beyond everyone's reach by default).
inline WaveSpec Idle(const char* kind, int count, float z = 200) {
  static const float startZ = Content::Load(Content::DefaultFolder()).Battle().startZ;  // where waves start
  WaveSpec w;
  w.speed = 0;
  w.rows = {{kind, count, z - startZ, 3}};
  return w;
}

}  // namespace kg::test
