#include "battle/PlaceManager.h"

#include "progress/DataBase.h"

namespace kg {

Ref<PlaceManager> PlaceManager::instance;

void PlaceManager::StartGame() {
  PlayerState& state = DataBase::PlayerState();
  if (state.units.empty() && state.slots.empty()) DataBase::ResetAfterLose();
}

void PlaceManager::StartLose() {
  PlayerState& state = DataBase::PlayerState();
  state.units.clear();
  state.slots.clear();
}

}  // namespace kg
