// DataBase: the static holder of the one live player record. It loads the record from the save store
// on first access, writes it back when asked, and rebuilds the starting line-up when the record has no
// heroes. Every other part reads and changes the record in place through DataBase::PlayerState().
#pragma once

#include "progress/PlayerState.h"

namespace kg {

class DataBase {
 public:
  static kg::PlayerState& PlayerState() {
    if (!isInit) {
      isInit = true;
      LoadPlayerState(false);
    }
    return _playerState;
  }
  static void LoadPlayerState(bool isTemp);
  static void SavePlayerState(bool isTemp);
  static void ResetGame();
  static void ResetAfterLose();

  // A new app process: forget the live record, so that the next access loads it again.
  static void ResetStatics();

 private:
  static const char* KeyOf(bool isTemp) { return isTemp ? "player_state_t" : "player_state"; }
  static kg::PlayerState _playerState;
  static bool isInit;
};

}  // namespace kg
