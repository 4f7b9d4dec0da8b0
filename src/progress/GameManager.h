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

#include "core/GameRun.h"
#include "core/GameTables.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "progress/Battlefield.h"

namespace kg {

// The designer-set tables and values are its GameTuning, read once from content/game.json; the run's
// flags and timed bonuses are its GameRun.
class GameManager : public Behaviour, public GameTuning, public GameRun {
 public:
  static Ref<GameManager> instance;

  // ---- set in the scene: the tuning (GameTuning, content/game.json) and the level's objects ----
  Ref<Battlefield> battlefield;  // the scene's vessel, waves and target registry
  Template prefabCoin;
  Template prefabDiamond;
  Ref<GameObject> ship;
  Ref<GameObject> shield;
  Template hitEffect;
  Template smokeEffect;
  Template imprEffect;
  Template createEffect;

  int AddAllEnemyDamage = 0;
  int AddAllEnemyHealth = 0;

  static Event<> OnCoinsChanged;
  static Event<> OnDiamondChanged;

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
  static bool IsReset();

 private:
  void UpdateUpgradeHeroProgress(UpgradeType type);
  Battlefield& Battle() const;
  const Upgrade& UpgradeRow(UpgradeType type) const;
};

}  // namespace kg
