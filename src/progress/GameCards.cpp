// GameManager's bonus cards: drawing three eligible cards and applying the one picked.
#include <algorithm>
#include <stdexcept>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "progress/GameManager.h"

namespace kg {

// Draws at random and rejects until three different cards are held, so the table must contain at
// least three that are eligible at this moment. The result points at the table's own entries and
// is valid only while they stay in place.
std::vector<const CardInfo*> GameManager::GetRandomCards() {
  std::vector<const CardInfo*> result;
  while (result.size() < 3) {
    const CardInfo& card = cards.at(static_cast<size_t>(Random::Range(0, static_cast<int>(cards.size()))));
    if (card.type == CardType::addHero && !IsAddHero()) continue;
    if (card.type == CardType::freeCell && !IsAddSlot()) continue;
    if (card.type == CardType::freeMerge && !IsMerge()) continue;
    // Compares addresses: one entry is offered once, but two entries of the same type may appear
    // together.
    if (std::find(result.begin(), result.end(), &card) != result.end()) continue;
    result.push_back(&card);
  }
  return result;
}

void GameManager::ApplyBonus(const CardInfo& info) {
  float m = PercentFactor(info.value);
  Debug::Log("Apply bonus = " + std::string(json::NameOf(info.type)));
  ShowImprEffect();
  GameEvents::OnCardChosen.Invoke(info.type);
  // Runs for each type, so the first four cases have nothing left to do in the switch.
  RunRules::MultiplyRun(DataBase::PlayerState(), info.type, m);
  switch (info.type) {
    case CardType::damage:
    case CardType::speedAttack:
    case CardType::distanceAttack:
    case CardType::income: break;
    case CardType::addHealth:
    case CardType::addMaxHealth: Battle().AddPlayerHealth(m, false); break;
    case CardType::addHero: Battle().AddPlayer(info.ext); break;
    case CardType::freeCell: Battle().AddSlot(); break;
    case CardType::freeMerge: Battle().Merge(); break;
    // Passes the plain value, not m; AddMoney brings in the income factor.
    case CardType::money: AddMoney(info.value); break;
    // A second card of this kind replaces value and time instead of adding: with 4 left, a time of
    // 10 gives 10, not 14.
    case CardType::bonusDamage: ValueBonusDamage = info.value, TimeBonusDamage = info.time; break;
    case CardType::bonusIncome: ValueBonusIncome = info.value, TimeBonusIncome = info.time; break;
    case CardType::bonusAttackRange: ValueBonusRange = info.value, TimeBonusRange = info.time; break;
    case CardType::bonusAttackSpeed: ValueBonusSpeed = info.value, TimeBonusSpeed = info.time; break;
    case CardType::bonusShield:
      TimeBonusShield = info.time;
      // Update switches it off once the shield time has run out.
      shield->SetActive(true);
      break;
    default: throw std::out_of_range("info.type: not a card kind");
  }
}

}  // namespace kg
