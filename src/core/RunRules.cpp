/*
 * Holds the rules that change a run's record: coins and diamonds, the line-up, merges, waves,
 * loss, cards, upgrades and skins. The functions keep no state of their own; they work on the
 * record passed in and do not save it. Waves use two counters: `indexGroup` is the next wave to
 * hand out and `indexWinGroup` the last one won. A load or a loss sets the first to one past the
 * second.
 */
#include "core/RunRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace kg::RunRules {

// Works in double, so the product is not rounded to float at each step: Income 1.5, count 10 and
// factor 2 add 30 coins. The sum is capped before the cast because a double beyond float's range
// cannot be converted to it.
void Earn(PlayerState& state, float count, double bonusFactor) {
  double amount = static_cast<double>(state.Income) * count * bonusFactor;
  double money = static_cast<double>(state.money) + amount;
  state.money = static_cast<float>(std::min(money, static_cast<double>(std::numeric_limits<float>::max())));
}

// Does not refuse a price above the balance: 30 coins less 50 leave 0. Whether the player can
// afford it has to be settled before the call.
void Pay(PlayerState& state, int coins) {
  state.money -= static_cast<float>(coins);
  if (state.money < 0) state.money = 0;
}

// Adds in 64 bits so that the sum cannot overflow an int before it is clamped. A negative count
// takes diamonds away, down to 0.
void AddDiamonds(PlayerState& state, int count) {
  long long diamond = static_cast<long long>(state.diamond) + count;
  state.diamond = static_cast<int>(std::clamp(diamond, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
}

// The returned pointer shares the unit with the list, so a change made through it changes the
// record.
std::shared_ptr<UnitItem> AddUnit(PlayerState& state, int slot, int level) {
  auto unit = std::make_shared<UnitItem>(UnitItem{slot, level});
  state.units.push_back(unit);
  return unit;
}

void RemoveUnit(PlayerState& state, int slot) {
  auto it = std::find_if(state.units.begin(), state.units.end(), [slot](const auto& u) { return u->slot == slot; });
  if (it != state.units.end()) state.units.erase(it);
}

// Compares pointers, not contents: another unit with the same slot and level stays.
void RemoveUnit(PlayerState& state, const std::shared_ptr<UnitItem>& unit) { std::erase(state.units, unit); }

void OpenSlot(PlayerState& state, int slot) { state.slots.push_back(slot); }

// The hero goes with its slot; otherwise the record would keep a unit on a slot that is no longer
// open.
void CloseSlot(PlayerState& state, int slot) {
  if (auto it = std::find(state.slots.begin(), state.slots.end(), slot); it != state.slots.end()) state.slots.erase(it);
  RemoveUnit(state, slot);
}

void ClearLineUp(PlayerState& state) {
  state.units.clear();
  state.slots.clear();
}

std::vector<int> DropRepeatedSlots(PlayerState& state) {
  std::vector<int> dropped;
  for (auto it = state.slots.begin(); it != state.slots.end();) {
    // Searches only the entries before this one; reaching `it` means the slot is new. Slots 0, 2,
    // 0, 2, 3 become 0, 2, 3, and 0, 2 are returned.
    if (std::find(state.slots.begin(), it, *it) == it) {
      ++it;
      continue;
    }
    dropped.push_back(*it);
    it = state.slots.erase(it);
  }
  return dropped;
}

// A line-up that still has heroes is kept, and only a missing slot list is repaired. Otherwise
// slot 0 and its hero come free: `openSlots` 2 and `startUnits` 1 give slots 0, 1, 2 with level 0
// heroes on 0 and 1. Start heroes stand on open slots only while `startUnits` is at most
// `openSlots`.
void RebuildLineUp(PlayerState& state, int openSlots, int startUnits) {
  if (!state.units.empty()) {
    if (state.slots.empty()) state.slots = {0};
    return;
  }
  state.slots = {0};
  AddUnit(state, 0, 0);
  for (int i = 1; i <= openSlots; ++i) state.slots.push_back(i);
  for (int j = 1; j <= startUnits; ++j) AddUnit(state, j, 0);
}

// Returns the lowest level held by two heroes, so levels 2, 0, 2 give 2. The result is also 0 when
// there is no pair; it does not by itself say that a merge is possible.
int MergeLevel(const PlayerState& state) {
  // One pass over the line-up for the four levels (the build button asks for its price every frame).
  std::array<int, 4> heroesAt{};
  for (const auto& u : state.units)
    if (u->level >= 0 && u->level < static_cast<int>(heroesAt.size())) ++heroesAt[static_cast<size_t>(u->level)];
  for (size_t level = 0; level < heroesAt.size(); ++level)
    if (heroesAt[level] >= 2) return static_cast<int>(level);
  return 0;
}

bool CanMerge(const PlayerState& state) {
  const auto& units = state.units;
  for (size_t i = 0; i < units.size(); ++i)
    for (size_t j = i + 1; j < units.size(); ++j)
      if (units[i]->level == units[j]->level && units[i]->level <= 2) return true;
  return false;
}

// Takes the lowest level first, then the two earliest heroes of it: levels 1, 0, 1, 0 give
// positions 1 and 3. These are positions in `units`, so erasing one unit shifts those behind it.
std::optional<std::pair<size_t, size_t>> MergePair(const PlayerState& state) {
  for (int level = 0; level <= 3; ++level) {
    std::optional<size_t> first;
    for (size_t i = 0; i < state.units.size(); ++i) {
      if (state.units[i]->level != level) continue;
      if (first) return std::pair{*first, i};
      first = i;
    }
  }
  return std::nullopt;
}

int NextWave(PlayerState& state) { return state.indexGroup++; }

void WinWave(PlayerState& state, int index) { state.indexWinGroup = index; }

// `LoseWave` is the wave this run began at, or -1 before any loss, counted as 0. With `LoseWave` 4
// and `indexWinGroup` 6, waves 4, 5 and 6 make 3. Right after a loss the result is 0.
int WavesClearedThisRun(const PlayerState& state) {
  return std::max(0, state.indexWinGroup - std::max(state.LoseWave, 0) + 1);
}

// Waves handed out but not won are played again: with wave 6 won last, the next is 7 even if
// `indexGroup` had reached 8.
void ResumeAfterLoad(PlayerState& state) { state.indexGroup = state.indexWinGroup + 1; }

void PassTile(PlayerState& state) { ++state.indexArt; }

void EndWindBack(PlayerState& state) { state.IsLose = false; }

// `isFirstGame` is false until the first game begins and true from then on. `IsNewGame` is cleared
// on the way, so a return is reported once and the next start is `again`.
GameStart BeginGame(PlayerState& state) {
  if (!state.isFirstGame) {
    state.isFirstGame = true;
    state.IsNewGame = false;
    return GameStart::firstEver;
  }
  if (state.IsNewGame) {
    state.IsNewGame = false;
    return GameStart::returning;
  }
  return GameStart::again;
}

void ApplyLoss(PlayerState& state, const LossRules& rules) {
  state.money = 0;
  ClearLineUp(state);
  // The order matters, as each wave number builds on the one before. With `waveResetLose` 3 and
  // wave 6 won last, `indexWinGroup` becomes 3 and both `indexGroup` and `LoseWave` 4; with wave 1
  // won last they become -1 and 0.
  state.indexWinGroup = std::max(state.indexWinGroup - rules.waveResetLose, -1);
  state.indexGroup = state.indexWinGroup + 1;
  state.indexArt = std::max(state.indexArt - rules.waveResetIndexArt, 0);
  state.IsLose = true;
  state.LoseWave = state.indexGroup;
  state.Improvements = 0;
  AddDiamonds(state, rules.diamonds);
  state.SpeedAttack = state.Damage = state.Health = state.Income = state.DistanceAttack = 1.f;
}

void CountCardChoice(PlayerState& state) { state.Improvements += 1; }

int CountReplay(PlayerState& state) { return ++state.countReplays; }

// Factors multiply up: two of 1.5 make 2.25. Both health cards share one multiplier, and card
// types without one leave the record unchanged.
void MultiplyRun(PlayerState& state, CardType type, float factor) {
  float* multiplier = nullptr;
  switch (type) {
    case CardType::damage: multiplier = &state.Damage; break;
    case CardType::speedAttack: multiplier = &state.SpeedAttack; break;
    case CardType::distanceAttack: multiplier = &state.DistanceAttack; break;
    case CardType::income: multiplier = &state.Income; break;
    case CardType::addHealth:
    case CardType::addMaxHealth: multiplier = &state.Health; break;
    default: return;
  }
  *multiplier = BoundMultiplier(*multiplier * factor);
}

int UpgradeLevel(const PlayerState& state, UpgradeType type) {
  for (const auto& r : state.upgrades)
    if (r.type == type) return r.level;
  return 0;
}

// Adds a level 0 record when the type has none, where UpgradeLevel only reads. The reference
// points into the vector, so use it before another record is added.
UpgradeInfo& UpgradeRecord(PlayerState& state, UpgradeType type) {
  for (auto& r : state.upgrades)
    if (r.type == type) return r;
  state.upgrades.push_back({type, 0});
  return state.upgrades.back();
}

int RaiseUpgrade(PlayerState& state, UpgradeType type) { return ++UpgradeRecord(state, type).level; }

// Takes the first skin not yet bought, in list order, and also puts it on. When all are bought,
// nothing changes.
void GrantNextSkin(PlayerState& state) {
  for (size_t i = 0; i < state.ShopItems.size(); ++i)
    if (!state.ShopItems[i].isBuy) {
      state.ShopItems[i].isBuy = true;
      state.item = static_cast<int>(i);
      return;
    }
}

}  // namespace kg::RunRules
