// PlaceManager: the vessel's slots and the live heroes on them. It builds the heroes from the player
// record when a game starts, adds a hero to the first free slot, unlocks the next slot, merges the two
// lowest equal-level heroes into one of the next level, removes dead heroes, and spreads area damage
// and healing over all heroes. Every change is made to the record and to the scene together.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class Place;
class Player;

class PlaceManager : public Behaviour {
 public:
  static Ref<PlaceManager> instance;
  std::vector<Template> prefabPlayer;  // hero template by level
  Template mergeFx;                    // the burst where a merged hero stands up; none is fine
  std::vector<Ref<Place>> places;
  std::vector<Ref<Player>> players;

  int PlacesCount() const { return static_cast<int>(places.size()); }

  void Awake() override { instance = this; }
  void StartGame();
  void StartLose();
  int GetUnlockPlace() const;
  // The first unlocked slot that no hero of the record stands on, where AddPlayer(level) places: -1
  // for none. The record holds a hero from the moment it is placed, its first frame or not.
  int FreeSlot() const;
  Vector3 AddPlayer(int level);
  void AddSlot();
  void ClearSlot(int slot, bool isLock);
  void Merge();
  void RemovePlayer(Player* player);
  void DamagePlayers(Vector3 pos, float rangeExplosion, float damage);
  void AddPlayerHealth(float val, bool isMax);

 private:
  void Init();
  Vector3 AddPlayer(int slot, int level);
  Player* CreateHero(const std::shared_ptr<struct UnitItem>& record);
  // A merge's payoff as its hero stands up: a burst, the model flashed and punched, and the news for
  // the sound and the interface. Only looks: the hero plays as any other.
  void ShowMerged(Player& hero);
};

}  // namespace kg
