// GameManager's currencies and build costs: earning and spending coins and diamonds, dropping them
// as pickups, and pricing and carrying out the three build actions.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "platform/Analytics.h"
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {

namespace {
[[noreturn]] void BadType() { throw std::out_of_range("type: not a build action"); }
int HeroesInPlay() { return static_cast<int>(TargetManager::players.size()); }
}  // namespace

void GameManager::AddMoney(float count) {
  PlayerState& state = DataBase::PlayerState();
  // In double, then saturated: coins stop at the largest float instead of becoming infinite.
  double amount = static_cast<double>(state.Income) * count;
  if (TimeBonusIncome > 0) amount *= ValueBonusIncome / 100.0 + 1.0;
  double money = static_cast<double>(state.money) + amount;
  state.money = static_cast<float>(std::min(money, static_cast<double>(std::numeric_limits<float>::max())));
  OnCoinsChanged.Invoke();
}

void GameManager::RemoveMoney(const int& count) {
  PlayerState& state = DataBase::PlayerState();
  state.money -= static_cast<float>(count);
  if (state.money < 0) state.money = 0;
  OnCoinsChanged.Invoke();
}

void GameManager::AddDiamond(int count) {
  PlayerState& state = DataBase::PlayerState();
  long long diamond = static_cast<long long>(state.diamond) + count;
  state.diamond = static_cast<int>(std::clamp(diamond, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
  OnDiamondChanged.Invoke();
}

void GameManager::DropMoney(Vector3 pos, bool isCoin) {
  (isCoin ? prefabCoin : prefabDiamond).Instantiate(pos + Vector3{0, 1, 5});
}

int GameManager::GetLevelMerge() {
  const auto& units = DataBase::PlayerState().units;
  for (int level = 0; level <= 3; ++level) {
    int count = 0;
    for (const auto& u : units) count += u->level == level;
    if (count >= 2) return level;
  }
  return 0;
}

int GameManager::GetCost(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: return 5 * HeroesInPlay();
    case ButtonControlType::merge: return mergeCost.at(static_cast<size_t>(GetLevelMerge()));
    case ButtonControlType::addSlot: return slotsCost.at(static_cast<size_t>(PlaceManager::instance->GetUnlockPlace()));
  }
  BadType();
}

bool GameManager::IsAddHero() { return !IsBlockMerge && HeroesInPlay() < PlaceManager::instance->GetUnlockPlace(); }

bool GameManager::IsMerge() {
  if (IsBlockMerge) return false;
  const auto& units = DataBase::PlayerState().units;
  for (size_t i = 0; i < units.size(); ++i)
    for (size_t j = i + 1; j < units.size(); ++j)
      if (units[i]->level == units[j]->level && units[i]->level <= 2) return true;
  return false;
}

bool GameManager::IsAddSlot() { return PlaceManager::instance->GetUnlockPlace() < PlaceManager::instance->PlacesCount(); }

bool GameManager::IsAvailableUpdate(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: return IsAddHero();
    case ButtonControlType::merge: return IsMerge();
    case ButtonControlType::addSlot: return IsAddSlot();
  }
  BadType();
}

void GameManager::BuyUpgrade(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: {
      Vector3 pos = PlaceManager::instance->AddPlayer(0);
      CreateEffect(pos);
      AnalyticsManager::CustomEvent("buy_unit", {{"unit_level", 0}}, false);
      return;
    }
    case ButtonControlType::merge: PlaceManager::instance->Merge(); return;
    case ButtonControlType::addSlot: PlaceManager::instance->AddSlot(); return;
  }
  BadType();
}

}  // namespace kg
