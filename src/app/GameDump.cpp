#include "app/GameDump.h"

#include "app/LevelWorld.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"
#include "world/Coin.h"

namespace kg {

namespace {

// The interface's windows and panels that are showing, by name, in drawing order.
json::Json ActiveWindows(const UiScript& ui) {
  json::Json names = json::Json::array();
  for (const Ref<GameObject>* w : {&ui.panelControl, &ui.StartStuff, &ui.Improvements, &ui.ShopWindow, &ui.SettingsPopup,
                                   &ui.WinPopup, &ui.FailPopup, &ui.FinalDiamands, &ui.waveBanner, &ui.UpdateInformer,
                                   &ui.SettingsBtn, &ui.Informer, &ui.GameProgress, &ui.ProgressBar})
    if (GameObject* o = w->Get(); o && o->ActiveInHierarchy()) names.push_back(o->Name());
  return names;
}

// Cost and availability of each build action, as the build buttons read them.
json::Json BuildActions(GameManager& game) {
  json::Json out = json::Json::object();
  for (ButtonControlType type : {ButtonControlType::addHero, ButtonControlType::merge, ButtonControlType::addSlot}) {
    json::Json entry;
    try {
      entry["cost"] = game.GetCost(type);
      entry["available"] = game.IsAvailableUpdate(type);
    } catch (const std::exception& e) {
      entry["error"] = e.what();
    }
    out[std::string(json::NameOf(type))] = entry;
  }
  return out;
}

}  // namespace

std::string DescribeGame() {
  json::Json g;
  GameManager* game = GameManager::instance.Get();
  g["scene"] = SceneManager::ActiveSceneName();
  g["IsGame"] = game && game->IsGame();
  g["timeScale"] = json::FloatJson(Time::TimeScale());
  UiScript* ui = UiScript::instance.Get();
  g["waveLabel"] = ui && ui->Level_number ? ui->Level_number->text : "";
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
  if (ui) g["windows"] = ActiveWindows(*ui);
  Haptics& haptics = Engine::Current().haptics();
  g["haptics"] = {{"on", haptics.IsEnabled()}, {"pulses", haptics.PulseCount()}};
  if (game) {
    g["build"] = BuildActions(*game);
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
