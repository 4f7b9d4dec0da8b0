// GameManager's permanent upgrades: the level bookkeeping in the record and buying levels with diamonds.
#include <stdexcept>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "progress/GameManager.h"

namespace kg {

// The returned reference points into the upgrades table, so it holds only while that table stays
// unchanged. A type without a row throws, so callers need no null check.
const Upgrade& GameManager::UpgradeRow(UpgradeType type) const {
  for (const auto& row : upgrades)
    if (row.type == type) return row;
  throw std::out_of_range("type: the upgrade table has no row for " + std::string(json::NameOf(type)));
}

int GameManager::GetUpgradeLevel(UpgradeType type) { return RunRules::UpgradeLevel(DataBase::PlayerState(), type); }

bool GameManager::IsUpgradeHero(UpgradeType type) {
  int level = GetUpgradeLevel(type);
  const Upgrade& row = UpgradeRow(type);
  // A level indexes items, so the last one is size - 1: with three entries, level 2 is the
  // maximum. Returning here also keeps the level + 1 read below inside the table.
  if (level >= static_cast<int>(row.items.size()) - 1) return false;
  return DataBase::PlayerState().diamond >= row.items[static_cast<size_t>(level + 1)].cost;
}

bool GameManager::IsUpgradeMaxHero(UpgradeType type) {
  int level = GetUpgradeLevel(type);
  return level >= static_cast<int>(UpgradeRow(type).items.size()) - 1;
}

void GameManager::BuyUpgradeHero(UpgradeType type) {
  PlayerState& state = DataBase::PlayerState();
  // Looked up before the level is raised, so a type missing from the table throws while the record
  // is still untouched.
  const Upgrade& row = UpgradeRow(type);
  int level = RunRules::RaiseUpgrade(state, type);
  AddDiamond(-row.items.at(static_cast<size_t>(level)).cost);
  switch (type) {
    case UpgradeType::addMoney:
    case UpgradeType::addOpenSlot: GameEvents::OnUpgradeBought.Invoke(type); break;
    // Listeners are told of this type alone, before the open-slot level rises; that second raise
    // sends no event of its own.
    case UpgradeType::addStartUnit:
      GameEvents::OnUpgradeBought.Invoke(type);
      // The extra starting hero needs a slot: the open-slot upgrade rises with it, free of charge.
      RunRules::RaiseUpgrade(state, UpgradeType::addOpenSlot);
      break;
    default: throw std::out_of_range("type: not an upgrade");
  }
  UpdateUpgradeHeroProgress(type);
}

void GameManager::UpdateUpgradeHeroProgress(UpgradeType type) {
  // The row is not used: the lookup is made for its throw.
  UpgradeRow(type);
  RunRules::UpgradeRecord(DataBase::PlayerState(), type);
}

}  // namespace kg
