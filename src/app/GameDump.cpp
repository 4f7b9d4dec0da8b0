#include "app/GameDump.h"

#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "progress/GameManager.h"
#include "world/Coin.h"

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
  json::Json heroes = json::Json::array();
  if (PlaceManager* places = PlaceManager::instance.Get())
    for (const auto& p : places->players)
      if (p && p->Info)
        heroes.push_back({{"slot", p->Slot}, {"level", p->Info->level}, {"health", json::FloatJson(p->health)},
                          {"maxHealth", json::FloatJson(p->maxHealh)}});
  g["heroes"] = heroes;
  g["pickups"] = FindObjectsOfType<Coin>().size();
  if (game) {
    g["bonuses"] = {{"damage", json::FloatJson(game->TimeBonusDamage)},
                    {"income", json::FloatJson(game->TimeBonusIncome)},
                    {"shield", json::FloatJson(game->TimeBonusShield)},
                    {"range", json::FloatJson(game->TimeBonusRange)},
                    {"speed", json::FloatJson(game->TimeBonusSpeed)}};
  }
  return g.dump();
}

}  // namespace kg
