// GameManager: the level scene's central controller. It carries the designer-set tables and tuning
// values, the game flags and the timed bonuses; it starts a game, counts the bonuses down every
// frame, ends a game in a loss or a win, saves the record when the app pauses or the scene goes, and
// spawns the small effects others ask for.
//
// The class is split by concern: GameManager.cpp (lifecycle and game flow), GameEconomy.cpp (coins,
// diamonds, build costs), GameUpgrades.cpp (permanent upgrades), GameCards.cpp (bonus cards),
// GameSkins.cpp (skins).
#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Template.h"
#include "core/GameTables.h"
#include "progress/Battlefield.h"

namespace kg {

class GameManager : public Behaviour {
 public:
  static Ref<GameManager> instance;

  // ---- set in the scene (content/game.json and the level's objects) ----
  Battlefield* battlefield = nullptr;  // the vessel, the waves and the target registry
  float gameSpeed = 1.f;
  std::vector<ShopItemInfo> shopItems;
  Template prefabCoin;
  Template prefabDiamond;
  Ref<GameObject> ship;
  Ref<GameObject> shield;
  Template hitEffect;
  Template smokeEffect;
  Template imprEffect;
  Template createEffect;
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
  std::vector<int> slotsCost;
  std::vector<int> mergeCost;
  bool IsCheat = false;

  int AddAllEnemyDamage = 0;
  int AddAllEnemyHealth = 0;
  bool IsGame() const { return isGame_; }
  bool IsBlockMerge = false;
  bool IsBonusWave = false;

  static Event<> OnCoinsChanged;
  static Event<> OnDiamondChanged;

  float ValueBonusDamage = 0, TimeBonusDamage = 0;
  float ValueBonusIncome = 0, TimeBonusIncome = 0;
  float TimeBonusShield = 0;
  float ValueBonusRange = 0, TimeBonusRange = 0;
  float ValueBonusSpeed = 0, TimeBonusSpeed = 0;

  // ---- lifecycle and game flow ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;
  void StartGame();
  void Lose();
  void Win();
  void ChechLose();
  void ShipDamage();
  void HitEffect(Vector3 pos);
  void SmokeEffect(Vector3 pos);
  void CreateEffect(Vector3 pos);
  void ShowImprEffect();

  // ---- coins, diamonds and build costs ----
  void AddMoney(float count);
  void RemoveMoney(const int& count);
  void AddDiamond(int count);
  void DropMoney(Vector3 pos, bool isCoin);
  int GetCost(ButtonControlType type);
  bool IsAvailableUpdate(ButtonControlType type);
  void BuyUpgrade(ButtonControlType type);
  int GetLevelMerge();
  bool IsAddHero();
  bool IsMerge();
  bool IsAddSlot();

  // ---- permanent upgrades ----
  int GetUpgradeLevel(UpgradeType type);  // 0 for an upgrade the record has no level of
  bool IsUpgradeHero(UpgradeType type);
  bool IsUpgradeMaxHero(UpgradeType type);
  void BuyUpgradeHero(UpgradeType type);

  // ---- bonus cards ----
  std::vector<const CardInfo*> GetRandomCards();
  void ApplyBonus(const CardInfo& info);

  // ---- skins ----
  void SetSkin(int id);
  void GetNewSkin();

  static void ResetStatics();

  // The designer-set values, as content/game.json names them.
  static constexpr auto Fields() {
    using G = GameManager;
    using json::F;
    return std::tuple{F("gameSpeed", &G::gameSpeed), F("shopItems", &G::shopItems), F("upgrades", &G::upgrades),
                      F("cards", &G::cards), F("WaveResetLose", &G::WaveResetLose),
                      F("WaveResetIndexArt", &G::WaveResetIndexArt), F("WaveNoBalance", &G::WaveNoBalance),
                      F("EnemyBalanceHealth", &G::EnemyBalanceHealth), F("EnemyBalanceDamage", &G::EnemyBalanceDamage),
                      F("balanceFactors", &G::balanceFactors), F("BonusWave", &G::BonusWave),
                      F("LoseWaveRange", &G::LoseWaveRange), F("BonusWaveCoins", &G::BonusWaveCoins),
                      F("FactorBonusWaveCoins", &G::FactorBonusWaveCoins), F("ImprovementsList", &G::ImprovementsList),
                      F("slotsCost", &G::slotsCost), F("mergeCost", &G::mergeCost), F("IsCheat", &G::IsCheat)};
  }

 private:
  void UpdateUpgradeHeroProgress(UpgradeType type);
  Battlefield& Battle() const;
  const Upgrade& UpgradeRow(UpgradeType type) const;
  bool isGame_ = false;
};

}  // namespace kg
