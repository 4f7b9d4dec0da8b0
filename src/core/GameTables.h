// The tables that designers set on the game controller: build actions, permanent upgrade rows,
// bonus cards, skins and wave balance rows, and the controller's whole tuning (GameTuning). Plain
// records, read from content/game.json once, when the app starts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/PlayerState.h"
#include "platform/data/Json.h"

namespace kg {

enum class ButtonControlType { addHero = 0, merge = 1, addSlot = 2 };

struct UpgradeItem {
  int cost = 0;  // diamonds
  static constexpr auto Fields() { return std::tuple{json::F("cost", &UpgradeItem::cost)}; }
};

// One row of the permanent upgrade table: entry 0 is level 0, entry k the price of level k.
struct Upgrade {
  UpgradeType type = UpgradeType::addStartUnit;
  std::vector<UpgradeItem> items;
  static constexpr auto Fields() {
    return std::tuple{json::F("type", &Upgrade::type), json::F("items", &Upgrade::items)};
  }
};

enum class CardType {
  damage = 0,
  speedAttack,
  addHero,
  freeCell,
  freeMerge,
  addHealth,
  addMaxHealth,
  bonusDamage,
  bonusShield,
  bonusIncome,
  income,
  money,
  distanceAttack,
  bonusAttackRange,
  bonusAttackSpeed
};

struct CardInfo {
  CardType type = CardType::damage;
  float value = 0;
  float time = 0;
  std::string text;
  std::string sprite;  // name of the card's picture
  int ext = 0;
  static constexpr auto Fields() {
    return std::tuple{json::F("type", &CardInfo::type),     json::F("value", &CardInfo::value),
                      json::F("time", &CardInfo::time),     json::F("text", &CardInfo::text),
                      json::F("sprite", &CardInfo::sprite), json::F("ext", &CardInfo::ext)};
  }
};

struct ShopItemInfo {
  int price = 0;  // coins
  std::string sprite;
  static constexpr auto Fields() {
    return std::tuple{json::F("price", &ShopItemInfo::price), json::F("sprite", &ShopItemInfo::sprite)};
  }
};

struct BalanceFactor {
  int maxWave = 0;
  float factor = 1;
  static constexpr auto Fields() {
    return std::tuple{json::F("maxWave", &BalanceFactor::maxWave), json::F("factor", &BalanceFactor::factor)};
  }
};

// The game controller's designer-set tables and values (content/game.json): prices, the upgrade and
// card tables, the wave and balance settings. The defaults are the game's where the file gives none.
struct GameTuning {
  float gameSpeed = 1.f;  // not read: the speed in play is the "gameSpeed" setting
  std::vector<ShopItemInfo> shopItems;
  std::vector<Upgrade> upgrades;
  std::vector<CardInfo> cards;
  int WaveResetLose = 3;
  int WaveResetIndexArt = 2;
  int WaveNoBalance = 5;
  float EnemyBalanceHealth = 10.f;
  float EnemyBalanceDamage = 15.f;
  std::vector<BalanceFactor> balanceFactors;
  int BonusWave = 5;
  int LoseWaveRange = 5;
  float BonusWaveCoins = 5.f;
  float FactorBonusWaveCoins = 1.1f;
  std::vector<int> ImprovementsList;
  std::vector<int> slotsCost;  // its last entry, the price once every slot is open, is kFullCost
  std::vector<int> mergeCost;
  bool IsCheat = false;

  // The price that marks nothing left to buy: a build button shows it as FULL.
  static constexpr int kFullCost = 1000;

  static constexpr auto Fields() {
    using G = GameTuning;
    using json::F;
    return std::tuple{F("gameSpeed", &G::gameSpeed),
                      F("shopItems", &G::shopItems),
                      F("upgrades", &G::upgrades),
                      F("cards", &G::cards),
                      F("WaveResetLose", &G::WaveResetLose),
                      F("WaveResetIndexArt", &G::WaveResetIndexArt),
                      F("WaveNoBalance", &G::WaveNoBalance),
                      F("EnemyBalanceHealth", &G::EnemyBalanceHealth),
                      F("EnemyBalanceDamage", &G::EnemyBalanceDamage),
                      F("balanceFactors", &G::balanceFactors),
                      F("BonusWave", &G::BonusWave),
                      F("LoseWaveRange", &G::LoseWaveRange),
                      F("BonusWaveCoins", &G::BonusWaveCoins),
                      F("FactorBonusWaveCoins", &G::FactorBonusWaveCoins),
                      F("ImprovementsList", &G::ImprovementsList),
                      F("slotsCost", &G::slotsCost),
                      F("mergeCost", &G::mergeCost),
                      F("IsCheat", &G::IsCheat)};
  }
};

}  // namespace kg

namespace kg::json {
template <>
struct EnumNames<ButtonControlType> {
  static constexpr std::array<std::string_view, 3> names{"addHero", "merge", "addSlot"};
};
template <>
struct EnumNames<CardType> {
  static constexpr std::array<std::string_view, 15> names{
      "damage",    "speedAttack",  "addHero",        "freeCell",         "freeMerge",
      "addHealth", "addMaxHealth", "bonusDamage",    "bonusShield",      "bonusIncome",
      "income",    "money",        "distanceAttack", "bonusAttackRange", "bonusAttackSpeed"};
};
}  // namespace kg::json
