#include "app/GameDump.h"

#include "app/LevelWorld.h"
#include "battle/TargetManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "progress/GameManager.h"

namespace kg {

std::string DescribeGame() {
  json::Json g;
  GameManager* game = GameManager::instance.Get();
  g["scene"] = SceneManager::ActiveSceneName();
  g["IsGame"] = game && game->IsGame();
  g["timeScale"] = json::FloatJson(Time::TimeScale());
  g["IsBonusWave"] = game && game->IsBonusWave;
  g["players"] = TargetManager::players.size();
  g["enemies"] = TargetManager::enemies.size();
  if (game) {
    g["bonuses"] = {{"damage", json::FloatJson(game->TimeBonusDamage)},
                    {"income", json::FloatJson(game->TimeBonusIncome)},
                    {"shield", json::FloatJson(game->TimeBonusShield)},
                    {"range", json::FloatJson(game->TimeBonusRange)},
                    {"speed", json::FloatJson(game->TimeBonusSpeed)}};
  }
  g["world"] = DescribeWorld();
  return g.dump();
}

}  // namespace kg
