// GameManager's bonus cards: drawing three eligible cards and applying the one picked.
#include <algorithm>
#include <stdexcept>

#include "battle/PlaceManager.h"
#include "platform/Engine.h"
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {

std::vector<const CardInfo*> GameManager::GetRandomCards() {
  std::vector<const CardInfo*> result;
  while (result.size() < 3) {
    const CardInfo& card = cards.at(static_cast<size_t>(Random::Range(0, static_cast<int>(cards.size()))));
    if (card.type == CardType::addHero && !IsAddHero()) continue;
    if (card.type == CardType::freeCell && !IsAddSlot()) continue;
    if (card.type == CardType::freeMerge && !IsMerge()) continue;
    if (std::find(result.begin(), result.end(), &card) != result.end()) continue;
    result.push_back(&card);
  }
  return result;
}

void GameManager::ApplyBonus(const CardInfo& info) {
  float m = info.value / 100.f + 1.f;
  Debug::Log("Apply bonus = " + std::string(json::NameOf(info.type)));
  ShowImprEffect();
  PlayerState& state = DataBase::PlayerState();
  switch (info.type) {
    case CardType::damage: state.Damage = BoundMultiplier(state.Damage * m); break;
    case CardType::speedAttack: state.SpeedAttack = BoundMultiplier(state.SpeedAttack * m); break;
    case CardType::distanceAttack: state.DistanceAttack = BoundMultiplier(state.DistanceAttack * m); break;
    case CardType::income: state.Income = BoundMultiplier(state.Income * m); break;
    case CardType::addHealth:
    case CardType::addMaxHealth:
      state.Health = BoundMultiplier(state.Health * m);
      PlaceManager::instance->AddPlayerHealth(m, false);
      break;
    case CardType::addHero: PlaceManager::instance->AddPlayer(info.ext); break;
    case CardType::freeCell: PlaceManager::instance->AddSlot(); break;
    case CardType::freeMerge: PlaceManager::instance->Merge(); break;
    case CardType::money: AddMoney(info.value); break;
    case CardType::bonusDamage: ValueBonusDamage = info.value, TimeBonusDamage = info.time; break;
    case CardType::bonusIncome: ValueBonusIncome = info.value, TimeBonusIncome = info.time; break;
    case CardType::bonusAttackRange: ValueBonusRange = info.value, TimeBonusRange = info.time; break;
    case CardType::bonusAttackSpeed: ValueBonusSpeed = info.value, TimeBonusSpeed = info.time; break;
    case CardType::bonusShield:
      TimeBonusShield = info.time;
      shield->SetActive(true);
      break;
    default: throw std::out_of_range("info.type: not a card kind");
  }
}

}  // namespace kg
