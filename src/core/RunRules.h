// RunRules: the arithmetic of the player record, in one place. Every change the game makes to coins,
// diamonds, the line-up, the wave counters, the run multipliers, the upgrade levels and the skins goes
// through one of these functions; callers raise the change events and touch the scene. The functions
// work on a record alone (no scene, no controller), so they are tested on a plain PlayerState.
// Settings the player switches (vibration, music, the selected skin, the level) are plain fields.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameTables.h"
#include "core/PlayerState.h"

namespace kg::RunRules {

// ---- coins and diamonds ----
// Adds `count` coins times the record's income multiplier and a bonus factor, in double, saturated at
// the largest float rather than becoming infinite.
void Earn(PlayerState& state, float count, double bonusFactor = 1);
// Takes `coins` away; coins stop at 0.
void Pay(PlayerState& state, int coins);
// Adds (or, negative, takes) diamonds; diamonds stay within 0 and the largest int.
void AddDiamonds(PlayerState& state, int count);

// ---- the line-up: heroes on slots ----
// A new hero record on `slot`; the list owns it, the returned handle is the hero's own.
std::shared_ptr<UnitItem> AddUnit(PlayerState& state, int slot, int level);
// Removes the first hero record standing on `slot` (none: nothing).
void RemoveUnit(PlayerState& state, int slot);
// Removes this very hero record.
void RemoveUnit(PlayerState& state, const std::shared_ptr<UnitItem>& unit);
void OpenSlot(PlayerState& state, int slot);
// Closes `slot` (its first entry) and removes the hero on it.
void CloseSlot(PlayerState& state, int slot);
// Every hero and slot taken away (a return after the app was closed, before its loss).
void ClearLineUp(PlayerState& state);
// Drops the second and later entries of a slot listed twice; returns the slots dropped, in order.
std::vector<int> DropRepeatedSlots(PlayerState& state);
// The starting line-up of a record: with heroes, only an empty slot list becomes {0}; with none,
// slot 0 and one level-0 hero on it, then `openSlots` more slots and `startUnits` more heroes on slots
// 1, 2, ... (the permanent upgrades).
void RebuildLineUp(PlayerState& state, int openSlots, int startUnits);

// ---- merging ----
// The lowest hero level 0 to 3 that two heroes share (it prices the merge); 0 when none does.
int MergeLevel(const PlayerState& state);
// Two heroes of one level up to 2 stand on the vessel.
bool CanMerge(const PlayerState& state);
// Positions in `units` of the first two heroes of the lowest level 0 to 3 that two heroes share.
std::optional<std::pair<size_t, size_t>> MergePair(const PlayerState& state);

// ---- waves ----
// The index of the regular wave that spawns now; the next one follows it.
int NextWave(PlayerState& state);
// A regular wave was cleared.
void WinWave(PlayerState& state, int index);
// A loaded record resumes at the wave after the last one cleared.
void ResumeAfterLoad(PlayerState& state);
// A background tile has passed the vessel.
void PassTile(PlayerState& state);
// The background's wind-back after a loss has played.
void EndWindBack(PlayerState& state);

// ---- the run ----
enum class GameStart {
  firstEver,  // the very first game of this record
  returning,  // the first game since the app started: it counts as a loss
  again,      // a restart within the app's run
};
// What kind of start this is; marks the record so that the next one is not a first or a return.
GameStart BeginGame(PlayerState& state);

// What a loss takes back, from the game's tuning.
struct LossRules {
  int waveResetLose = 3;      // cleared waves taken back
  int waveResetIndexArt = 2;  // background tiles taken back
  int diamonds = 5;           // paid for every loss
};
// A lost run, in this order: coins, heroes and slots gone; the cleared waves and the tiles wound
// back (not below none) and the next wave set after them; the loss marked for the background and the
// waves that ease; card choices gone; the loss's diamonds paid; the run multipliers back to 1.
void ApplyLoss(PlayerState& state, const LossRules& rules);

// A card choice was earned.
void CountCardChoice(PlayerState& state);
// A popup was closed and the scene restarts; returns the new count.
int CountReplay(PlayerState& state);
// A multiplier card: the run multiplier it names grows by `factor`, bounded. Other kinds: nothing.
void MultiplyRun(PlayerState& state, CardType type, float factor);

// ---- permanent upgrades ----
// The bought level of an upgrade; 0 when the record has none for it. Never writes.
int UpgradeLevel(const PlayerState& state, UpgradeType type);
// The record's entry of an upgrade, added at level 0 when missing.
UpgradeInfo& UpgradeRecord(PlayerState& state, UpgradeType type);
// The bought level of an upgrade rises by one (its entry added at level 0 first when missing); returns
// the new level.
int RaiseUpgrade(PlayerState& state, UpgradeType type);

// ---- skins ----
// The first skin not owned becomes owned and selected; with all owned, nothing.
void GrantNextSkin(PlayerState& state);

}  // namespace kg::RunRules
