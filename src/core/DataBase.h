// DataBase: the static holder of the one live player record. It loads the record from the save store
// on first access, writes it back when asked, and rebuilds the starting line-up when the record has no
// heroes. Every other part reads and changes the record in place through DataBase::PlayerState().
// A stored record that cannot be read whole, or holds values out of range, is kept aside and said so
// in one error line; when even that is impossible (a read-only folder) the game plays on with what
// was read and says that progress will not be kept.
#pragma once

#include <optional>
#include <string>

#include "core/PlayerState.h"

namespace kg {

class SaveStore;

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

  // The stored record's run was lost already when it was loaded (no heroes, no slots, the loss marked):
  // the app was left while the fail popup was up, so its next game is the replay, not a return.
  static bool LoadedALostRun() { return loadedLostRun_; }

  // What a stored record may hold, from the content; set at app start, before the first access.
  static void SetLimits(const RecordLimits& limits) { limits_ = limits; }

  // A new app process: forget the live record, so that the next access loads it again.
  static void ResetStatics();
  static bool IsReset() { return !isInit && !saveBlocked_ && !saveFailing_ && !loadedLostRun_; }

 private:
  static const char* KeyOf(bool isTemp) { return isTemp ? "player_state_t" : "player_state"; }
  static std::optional<kg::PlayerState> ReadStored(SaveStore& store, const std::string& key);
  static kg::PlayerState _playerState;
  static bool isInit;
  static RecordLimits limits_;
  // A damaged record that could not be kept aside must not be written over: saving stops.
  static bool saveBlocked_;
  // The last save failed and said so; the next failures stay quiet until one succeeds.
  static bool saveFailing_;
  static bool loadedLostRun_;
};

}  // namespace kg
