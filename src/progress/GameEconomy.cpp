// GameManager's currencies and build costs: earning and spending coins and diamonds, dropping them
// as pickups, and pricing and carrying out the three build actions.
#include <stdexcept>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/services/Analytics.h"
#include "progress/GameManager.h"

namespace kg {

namespace {
// The switches below have no default, so a value outside the enum falls out of them to this call.
// Being noreturn, it lets functions that return a value end here.
[[noreturn]] void BadType() { throw std::out_of_range("type: not a build action"); }
}  // namespace

void GameManager::AddMoney(float count) {
  RunRules::Earn(DataBase::PlayerState(), count, IncomeFactor<double>());
  OnCoinsChanged.Invoke();
}

void GameManager::RemoveMoney(const int& count) {
  RunRules::Pay(DataBase::PlayerState(), count);
  OnCoinsChanged.Invoke();
}

void GameManager::AddDiamond(int count) {
  RunRules::AddDiamonds(DataBase::PlayerState(), count);
  OnDiamondChanged.Invoke();
}

void GameManager::DropMoney(Vector3 pos, bool isCoin) {
  (isCoin ? prefabCoin : prefabDiamond).Instantiate(pos + Vector3{0, 1, 5});
}

int GameManager::GetLevelMerge() { return RunRules::MergeLevel(DataBase::PlayerState()); }

int GameManager::GetCost(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: return 5 * Battle().HeroesOnVessel();
    case ButtonControlType::merge: return mergeCost.at(static_cast<size_t>(GetLevelMerge()));
    case ButtonControlType::addSlot: return slotsCost.at(static_cast<size_t>(Battle().GetUnlockPlace()));
  }
  BadType();
}

// The price counts the heroes standing on the vessel and the check asks for the slot the placing would
// take, so a hero placed this frame counts and holds its slot before its first frame, when it joins the
// target registry: two taps in one frame never buy two heroes for one slot.
bool GameManager::IsAddHero() { return !IsBlockMerge && Battle().HasFreeSlot(); }

bool GameManager::IsMerge() { return !IsBlockMerge && RunRules::CanMerge(DataBase::PlayerState()); }

bool GameManager::IsAddSlot() { return Battle().GetUnlockPlace() < Battle().PlacesCount(); }

bool GameManager::IsAvailableUpdate(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: return IsAddHero();
    case ButtonControlType::merge: return IsMerge();
    case ButtonControlType::addSlot: return IsAddSlot();
  }
  BadType();
}

// Only carries out the action: it neither asks IsAvailableUpdate nor takes the price. GetCost
// depends on the hero and slot counts, so a caller that charges must read the price before calling
// this.
void GameManager::BuyUpgrade(ButtonControlType type) {
  switch (type) {
    case ButtonControlType::addHero: {
      Vector3 pos = Battle().AddPlayer(0);
      CreateEffect(pos);
      AnalyticsManager::CustomEvent("buy_unit", {{"unit_level", 0}}, false);
      // OnPurchase comes after the action in each case, so its listeners run once the battle call
      // has returned.
      GameEvents::OnPurchase.Invoke(type);
      return;
    }
    case ButtonControlType::merge:
      Battle().Merge();
      GameEvents::OnPurchase.Invoke(type);
      return;
    case ButtonControlType::addSlot:
      Battle().AddSlot();
      GameEvents::OnPurchase.Invoke(type);
      return;
  }
  BadType();
}

}  // namespace kg
