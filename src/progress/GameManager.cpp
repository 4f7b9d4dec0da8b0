// GameManager lifecycle and game flow: start, the per-frame bonus countdown, loss, win, saving, effects.
#include "progress/GameManager.h"

#include <algorithm>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Tween.h"
#include "platform/services/Analytics.h"

namespace kg {

Ref<GameManager> GameManager::instance;
Event<> GameManager::OnCoinsChanged;
Event<> GameManager::OnDiamondChanged;
// Pairs the reset with its check: a static newly cleared in ResetStatics belongs in IsReset too.
const Statics::OnReset resetGameManager{"GameManager", [] { GameManager::ResetStatics(); },
                                        [] { return GameManager::IsReset(); }};

void GameManager::ResetStatics() {
  instance = nullptr;
  OnCoinsChanged.Clear();
  OnDiamondChanged.Clear();
}

bool GameManager::IsReset() { return instance == nullptr && OnCoinsChanged.Empty() && OnDiamondChanged.Empty(); }

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
  OnCoinsChanged.Invoke();
  OnDiamondChanged.Invoke();
  UpdateUpgradeHeroProgress(UpgradeType::addStartUnit);
  UpdateUpgradeHeroProgress(UpgradeType::addOpenSlot);
  UpdateUpgradeHeroProgress(UpgradeType::addMoney);
}

// Bonus times stand still outside a run, since the countdown is reached only while isGame_ is set.
// The shield object follows its timer here: ApplyBonus switches it on, and the first frame without
// shield time switches it off.
void GameManager::Update() {
  if (!isGame_) return;
  CountDown(Time::DeltaTime());
  if (!IsShielded() && shield->ActiveSelf()) shield->SetActive(false);
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) DataBase::SavePlayerState(false);
}

void GameManager::OnDisable() { DataBase::SavePlayerState(false); }

void GameManager::StartGame() {
  isGame_ = true;
  PlayerState& state = DataBase::PlayerState();
  // Taken before BeginGame and the possible Lose below, which subtracts it to get the run's
  // diamonds.
  diamondsAtStart_ = state.diamond;
  if (RunRules::BeginGame(state) == RunRules::GameStart::returning) {
    // Coming back after the app was closed counts as losing the run.
    returning_ = true;
    // Clears the vessel before the loss is counted. returning_ is set just around these calls, so
    // lastLoss.left is true on this path alone.
    Battle().StartLose();
    Lose();
    returning_ = false;
    return;
  }
  Battle().StartGame();
}

// The order matters: the analytics event and the summary read the wave before ApplyLoss changes
// the record, and lastLoss is complete before OnLoss is raised, so its listeners can read it.
void GameManager::Lose() {
  Battle().Lose();
  isGame_ = false;
  PlayerState& state = DataBase::PlayerState();
  AnalyticsManager::CustomEvent("lose_wave", {{"wave_index", state.indexGroup}, {"try", state.countReplays}}, true);
  // The run's summary, before the loss winds the record back; within a run the waves only rise, so the
  // wave reached now is the run's best.
  Preferences& prefs = Engine::Current().preferences();
  const int best = prefs.GetInt(kBestWaveKey);
  lastLoss = {.wavesCleared = RunRules::WavesClearedThisRun(state),
              .bestWave = std::max(best, state.indexGroup),
              .left = returning_};
  // Stored only when beaten: with 7 saved, reaching wave 9 writes 9, while wave 5 keeps 7 and
  // skips the save.
  if (lastLoss.bestWave != best) {
    prefs.SetInt(kBestWaveKey, lastLoss.bestWave);
    prefs.Save();
  }
  RunRules::ApplyLoss(state, {.waveResetLose = WaveResetLose, .waveResetIndexArt = WaveResetIndexArt});
  // Not below zero: 10 at the start and 14 now give 4, while 8 now gives 0.
  lastLoss.diamonds = std::max(0, state.diamond - diamondsAtStart_);
  OnCoinsChanged.Invoke();
  OnDiamondChanged.Invoke();
  GameEvents::OnLoss.Invoke();
}

void GameManager::Win() {
  Engine::Current().preferences().SetInt("platform", 0);
  isGame_ = false;
  GameEvents::OnWin.Invoke();
}

void GameManager::ChechLose() {
  // A hero joins the registry at its first frame, so one placed this frame does not count yet.
  if (Battle().HeroesInRegistry() == 0) Lose();
}

Battlefield& GameManager::Battle() const {
  if (!battlefield) throw MissingReference("GameManager.battlefield: the controller has no battle to run");
  return *battlefield.Get();
}

void GameManager::ShipDamage() {
  // A fixed scale, not a factor on the current one, so hits in quick succession start at 1.05
  // again instead of growing.
  ship->SetLocalScale(Vector3::One() * 1.05f);
  Tweens::Scale(ship.Get(), Vector3::One(), 0.2f);
  if (auto* hull = ship->GetComponent<MeshRenderer>()) hull->Shake();  // drawn shaking, with its heroes
}

void GameManager::HitEffect(Vector3 pos) { hitEffect.Instantiate(pos); }
void GameManager::SmokeEffect(Vector3 pos) { smokeEffect.Instantiate(pos); }
void GameManager::CreateEffect(Vector3 pos) { createEffect.Instantiate(pos); }
void GameManager::ShowImprEffect() { imprEffect.Instantiate(ship->Position()); }

}  // namespace kg
