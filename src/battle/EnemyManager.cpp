/*
 * Runs the cycle of waves: AddGroup spawns and tunes one, EnemyGroup::Update advances it and, when
 * no child is left, calls EndWave, which schedules AddGroup again. PlayerState picks the template
 * and decides between Balance and Thin; bonus waves get neither. IsBonusWave, set at the spawn,
 * later tells the group whether its end counts as a win.
 */
#include "battle/EnemyManager.h"

#include "battle/Enemy.h"
#include "battle/EnemyGroup.h"
#include "battle/Player.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "progress/GameManager.h"
#include "world/Coin.h"
#include "world/Util.h"

namespace kg {

Ref<EnemyManager> EnemyManager::instance;
const Statics::OnResetInstance resetEnemyManager{"EnemyManager::instance", EnemyManager::instance};

EnemyGroup& EnemyManager::Spawn(const Template& group) {
  GameObject* copy = group.Instantiate(startPoint->Position(), Quaternion::Identity(), gameObject());
  copy->SetRotation(Quaternion::Euler(gameObject()->Rotation().EulerAngles()));
  return *copy->GetComponent<EnemyGroup>();
}

bool EnemyManager::NextIsBonus() const { return curWaveIndex + 1 > GameManager::instance->BonusWave; }

void EnemyManager::AddGroup() {
  GameManager& game = *GameManager::instance;
  PlayerState& state = DataBase::PlayerState();
  // With BonusWave at 3, three ordinary waves come first, the fourth call gives the bonus and the
  // count restarts at 0.
  if (++curWaveIndex > game.BonusWave) {
    game.IsBonusWave = true;
    curWaveIndex = 0;
    Spawn(prefabBonus);
    GameEvents::OnWaveStarted.Invoke(state.indexGroup, true);
    return;
  }
  game.IsBonusWave = false;
  AnalyticsManager::CustomEvent("start_wave", {{"wave_index", state.indexGroup}, {"try", state.countReplays}}, true);
  // Templates repeat once all are used: with 10 of them, wave 12 takes number 2. The list must not
  // be empty.
  EnemyGroup& group = Spawn(prefabGroups.at(static_cast<size_t>(state.indexGroup) % prefabGroups.size()));
  lastSpawn = {};
  // A LoseWave of -1 means no loss to soften. After a loss at wave 7 with a range of 3, waves 7 to
  // 9 are thinned and wave 10 is balanced again.
  if (state.LoseWave == -1 || state.indexGroup - state.LoseWave >= game.LoseWaveRange)
    Balance(group);
  else
    Thin(group);
  // Comes after Balance and Thin because both read indexGroup from the state passed here.
  group.Index = RunRules::NextWave(state);
  GameEvents::OnWaveStarted.Invoke(group.Index, false);
}

void EnemyManager::Balance(EnemyGroup& group) {
  GameManager& game = *GameManager::instance;
  int wave = DataBase::PlayerState().indexGroup;
  if (wave < game.WaveNoBalance) return;
  float p = CalcPlayerGroup(), e = CalcEnemyGroup(group);
  Debug::Log(Format("balance players = {}; enemies = {}", p, e));
  lastSpawn.players = p, lastSpawn.enemies = e;
  // The first row that reaches this wave wins, so rows must rise by maxWave; past the last row,
  // its factor stays in force.
  float factor = game.balanceFactors.back().factor;
  for (const BalanceFactor& row : game.balanceFactors)
    if (row.maxWave >= wave) {
      factor = row.factor;
      break;
    }
  // Factor 1.5, heroes 100 and wave 50 give a ratio of 3; with EnemyBalanceHealth at 2, health is
  // multiplied by 3 / 2 + 1 = 2.5.
  if (e > 0 && factor * p > e) {
    // However weak the wave, the boost stays finite.
    float r = std::min(factor * p / e, kMaxBalanceRatio);
    Debug::Log(Format("correct balance = {}", r));
    lastSpawn.ratio = r;
    for (Enemy* enemy : group.gameObject()->GetComponentsInChildren<Enemy>(true))
      enemy->CorrectBalance(r / game.EnemyBalanceHealth + 1, r / game.EnemyBalanceDamage + 1);
  }
}

void EnemyManager::Thin(EnemyGroup& group) {
  GameManager& game = *GameManager::instance;
  PlayerState& state = DataBase::PlayerState();
  std::vector<Enemy*> list = group.gameObject()->GetComponentsInChildren<Enemy>(true);
  float total = 0;
  for (Enemy* e : list) total += e->health;
  int k = state.indexGroup - state.LoseWave + 1;
  // Keeps k shares out of LoseWaveRange: with a range of 3 and a total of 300, it removes 200 at
  // the lost wave, 100 at the next and 0 at the third.
  float remove = total - (1.f / static_cast<float>(game.LoseWaveRange)) * static_cast<float>(k) * total;
  int removed = 0;
  float money = 0;
  auto anyOrdinary = [&list] { return std::any_of(list.begin(), list.end(), [](Enemy* e) { return !e->IsBoss(); }); };
  // Bosses are not removed and at least one enemy stays; with no ordinary one left, the draw below
  // would repeat for ever.
  while (remove > 0 && list.size() >= 2 && anyOrdinary()) {
    size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())));
    if (list[i]->IsBoss()) continue;
    Destroy(list[i]->gameObject());
    remove -= list[i]->health;
    money += list[i]->Money();
    list.erase(list.begin() + static_cast<long>(i));
    ++removed;
  }
  for (Enemy* e : list)
    if (e->IsBoss()) {
      e->health /= 2;
      e->maxHealh /= 2;
    }
  // The removed enemies' money goes to random survivors in lots of at most 1: 2.5 is handed out as
  // 1, 1 and 0.5.
  while (money > 0) {
    float c = std::min(money, 1.f);
    list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))]->AddMoney(c);
    money -= c;
  }
  Debug::Log(Format("Delete enemy {}", removed));
  lastSpawn.removed = removed;
}

void EnemyManager::EndWave() {
  GameEvents::OnWaveEnded.Invoke();
  for (Coin* coin : FindObjectsOfType<Coin>())
    if (!coin->isDone) coin->Done();
  Util::DelayCall(this, timeNextGroup, [this, losses = losses_] {
    if (losses == losses_) AddGroup();
  });
}

void EnemyGroup::Update() {
  GameManager& game = *GameManager::instance;
  if (!game.IsGame()) return;
  GameObject* self = gameObject();
  Vector3 p = self->LocalPosition();
  p.z -= speed * Time::DeltaTime();
  if (isBoss && p.z < bossPos) p.z = bossPos;
  self->SetLocalPosition(p);
  if (self->ChildCount() > 0) return;
  if (!game.IsBonusWave) RunRules::WinWave(DataBase::PlayerState(), Index);
  Destroy(self);
  EnemyManager::instance->EndWave();
}

float EnemyManager::CalcPlayerGroup() {
  float sum = 0;
  for (Player* p : FindObjectsOfType<Player>()) sum += p->Power();
  return sum;
}

float EnemyManager::CalcEnemyGroup(EnemyGroup& enemyGroup) {
  float sum = 0;
  for (Enemy* e : enemyGroup.gameObject()->GetComponentsInChildren<Enemy>(true)) sum += e->Power();
  return sum;
}

}  // namespace kg
