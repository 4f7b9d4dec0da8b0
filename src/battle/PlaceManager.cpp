/*
 * Moves heroes and slots between the saved PlayerState and the live scene. StartGame rebuilds the
 * vessel from the record; afterwards the add, clear and merge methods change the record through
 * RunRules along with the matching scene objects. A hero and its record entry share one UnitItem
 * pointer, which is how Merge finds the hero of an entry. Whether a slot is taken is read from the
 * record, while `players` lists the heroes that area damage and healing reach.
 */
#include "battle/PlaceManager.h"

#include <algorithm>

#include "battle/Place.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/data/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Tween.h"
#include "platform/services/Analytics.h"
#include "progress/GameManager.h"

namespace kg {

Ref<PlaceManager> PlaceManager::instance;
const Statics::OnResetInstance resetPlaceManager{"PlaceManager::instance", PlaceManager::instance};

// A record is reset only when it has neither heroes nor slots; one with open slots and no heroes
// is kept and gives an empty vessel.
void PlaceManager::StartGame() {
  PlayerState& state = DataBase::PlayerState();
  if (state.units.empty() && state.slots.empty()) DataBase::ResetAfterLose();
  Init();
}

void PlaceManager::Init() {
  PlayerState& state = DataBase::PlayerState();
  // A slot listed twice is one slot: the extra entry is dropped with an error line.
  for (int slot : RunRules::DropRepeatedSlots(state))
    Debug::LogError(Format("save: slot {} is listed twice among the unlocked slots; the extra entry is dropped", slot));
  for (int i = 0; i < PlacesCount(); ++i) {
    Place& place = *places[static_cast<size_t>(i)];
    place.Init(i);
    if (std::find(state.slots.begin(), state.slots.end(), i) != state.slots.end()) place.Unlock();
  }
  // A stored hero whose level has no template, whose slot the vessel does not have, or whose slot an
  // earlier hero of the record already takes, is dropped here with an error line; the rest of the
  // record stays as it is.
  std::vector<std::shared_ptr<UnitItem>> units = state.units;
  // Slots already given out in this pass: with heroes recorded on slots 2, 0 and 2, the third is
  // dropped and the first keeps its place.
  std::vector<int> taken;
  // The loop walks the copy, because RemoveUnit below takes entries out of state.units.
  for (const auto& u : units) {
    // CreateHero indexes by level and slot without a range check, so both are proved here; with
    // five templates, levels 0 to 4 pass.
    bool knownLevel = u->level >= 0 && u->level < static_cast<int>(prefabPlayer.size());
    bool knownSlot = u->slot >= 0 && u->slot < PlacesCount();
    bool freeSlot = std::find(taken.begin(), taken.end(), u->slot) == taken.end();
    if (!knownLevel || !knownSlot || !freeSlot) {
      const char* why = !knownLevel  ? "no hero of that level exists"
                        : !knownSlot ? "the vessel has no such slot"
                                     : "another hero of the record stands there";
      Debug::LogError(
          Format("save: the hero on slot {} at level {} cannot be placed ({}); it is dropped", u->slot, u->level, why));
      // Removal goes by record, not by slot number, since a duplicate shares its number with the
      // hero that stays.
      RunRules::RemoveUnit(state, u);
      continue;
    }
    taken.push_back(u->slot);
    CreateHero(u);
  }
}

Player* PlaceManager::CreateHero(const std::shared_ptr<UnitItem>& record) {
  Vector3 at = places[static_cast<size_t>(record->slot)]->Point();
  GameObject* hero =
      prefabPlayer[static_cast<size_t>(record->level)].Instantiate(at, Quaternion::Identity(), gameObject()->Parent());
  auto* player = hero->GetComponent<Player>();
  player->Slot = record->slot;
  // This must be set before the hero's Start, which copies the level to the gun.
  player->Info = record;
  players.push_back(player);
  return player;
}

void PlaceManager::StartLose() { RunRules::ClearLineUp(DataBase::PlayerState()); }

int PlaceManager::GetUnlockPlace() const {
  return static_cast<int>(
      std::count_if(places.begin(), places.end(), [](const Ref<Place>& p) { return !p->IsLock(); }));
}

// Goes by the record and not by `players`, so the slot reserved for a merge still in flight counts
// as taken. With slots 0 to 2 open and heroes on 0 and 2, the result is 1.
int PlaceManager::FreeSlot() const {
  const auto& units = DataBase::PlayerState().units;
  for (int i = 0; i < PlacesCount(); ++i) {
    if (places[static_cast<size_t>(i)]->IsLock()) continue;
    bool taken = std::any_of(units.begin(), units.end(), [i](const auto& u) { return u->slot == i; });
    if (!taken) return i;
  }
  return -1;
}

Vector3 PlaceManager::AddPlayer(int level) {
  int slot = FreeSlot();
  return slot < 0 ? Vector3::Zero() : AddPlayer(slot, level);
}

// The record entry comes first and the hero is built from it, so listeners of OnHeroPlaced find
// both in place.
Vector3 PlaceManager::AddPlayer(int slot, int level) {
  Vector3 at = CreateHero(RunRules::AddUnit(DataBase::PlayerState(), slot, level))->gameObject()->Position();
  GameEvents::OnHeroPlaced.Invoke(slot, level);
  return at;
}

// Opens one slot per call, the first locked one in list order; with none locked, nothing changes
// and no event is sent.
void PlaceManager::AddSlot() {
  for (auto& place : places)
    if (place->IsLock()) {
      RunRules::OpenSlot(DataBase::PlayerState(), place->index);
      place->Unlock();
      GameEvents::OnSlotOpened.Invoke(place->index);
      return;
    }
}

// Either closes the slot or takes its hero out of the record, never both. The scene hero and its
// entry in `players` are left to the caller, as Merge and Player::Dead show.
void PlaceManager::ClearSlot(int slot, bool isLock) {
  PlayerState& state = DataBase::PlayerState();
  if (isLock) {
    places.at(static_cast<size_t>(slot))->Lock();
    RunRules::CloseSlot(state, slot);
  } else {
    RunRules::RemoveUnit(state, slot);
  }
}

void PlaceManager::Merge() {
  GameRun& run = *GameManager::instance;
  if (run.IsBlockMerge) return;  // one merge at a time: the flying pair's result has no hero yet
  PlayerState& state = DataBase::PlayerState();
  auto pair = RunRules::MergePair(state);
  if (!pair) return;
  // The pointers are kept because the indexes in `pair` stop matching once entries are removed
  // below.
  std::shared_ptr<UnitItem> first = state.units[pair->first], second = state.units[pair->second];
  auto heroOf = [this](const std::shared_ptr<UnitItem>& record) -> Player* {
    for (auto& p : players)
      if (p->Info == record) return p.Get();
    return nullptr;
  };
  Player* p1 = heroOf(first);
  Player* p2 = heroOf(second);
  // Thrown before anything is changed, so the record, the lists and IsBlockMerge stay as they
  // were.
  if (!p1 || !p2) throw MissingReference("merge: a hero of the pair is not on the vessel");
  // Besides holding off a second merge, the flag makes Player::Damage return early until the
  // flight ends.
  run.IsBlockMerge = true;
  int lvl = first->level, slot = first->slot;
  TargetManager::Leave(TargetManager::players, p1);
  TargetManager::Leave(TargetManager::players, p2);
  // Both entries must go before AddUnit below, which puts the result on the first hero's slot:
  // level 2 heroes on slots 1 and 4 become one level 3 hero on slot 1.
  ClearSlot(p1->Slot, false);
  ClearSlot(p2->Slot, false);
  p1->SetEnabled(false);
  p2->SetEnabled(false);
  RemovePlayer(p1);
  RemovePlayer(p2);
  // The record holds the merged hero from the start, so that a save taken while the pair flies (a
  // pause, a quit) has the merge finished; its hero appears when the flight ends.
  std::shared_ptr<UnitItem> merged = RunRules::AddUnit(state, slot, lvl + 1);
  Ref<GameObject> o1 = p1->gameObject(), o2 = p2->gameObject();
  Ref<PlaceManager> self = this;
  Tweens::Move(o2.Get(), o1->Position(), 0.5f).OnComplete([o1, o2, self, merged] {
    Destroy(o1.Get());
    Destroy(o2.Get());
    // A loss during the flight has emptied the record: nothing is left to stand there.
    const auto& record = DataBase::PlayerState().units;
    if (std::find(record.begin(), record.end(), merged) != record.end()) self->ShowMerged(*self->CreateHero(merged));
    // Cleared whether or not a hero was created, so that merging and damage resume after a loss
    // too.
    GameManager::instance->IsBlockMerge = false;
  });
  AnalyticsManager::CustomEvent("merge", {{"unit_level", lvl + 1}}, false);
  GameEvents::OnMerge.Invoke(lvl + 1);
}

void PlaceManager::ShowMerged(Player& hero) {
  GameObject* o = hero.gameObject();
  if (mergeFx) mergeFx.Instantiate(o->Position() + Vector3{0, 1, 0});
  if (auto* model = hero.spine ? hero.spine->GetComponent<MeshRenderer>() : nullptr) {
    model->Flash();
    model->Punch();
  }
  GameEvents::OnMergeDone.Invoke(hero.Slot, hero.Info ? hero.Info->level : 0);
}

void PlaceManager::RemovePlayer(Player* player) {
  std::erase_if(players, [player](const Ref<Player>& p) { return p.Address() == player; });
}

// Targets are gathered first because a fatal hit runs Player::Dead, which erases from `players`.
// The limit is strict: with a range of 5, a hero exactly 5 away is not hit.
void PlaceManager::DamagePlayers(Vector3 pos, float rangeExplosion, float damage) {
  std::vector<Ref<Player>> hit;
  for (auto& p : players)
    if (Vector3::Distance(pos, p->gameObject()->Position()) < rangeExplosion) hit.push_back(p);
  for (auto& p : hit)
    if (p) p->Damage(damage, true);
}

// `val` is a factor in both modes: 1.5 multiplies health and its maximum by 1.5 when isMax is set,
// and otherwise heals by half the maximum.
void PlaceManager::AddPlayerHealth(float val, bool isMax) {
  std::vector<Ref<Player>> all = players;
  for (auto& p : all) {
    if (isMax)
      p->AddMaxHealth(val);
    else
      p->AddHealth(val);
  }
}

}  // namespace kg
