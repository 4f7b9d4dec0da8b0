/*
 * Keeps the live player record in a static and moves it to and from the save store as text. A load
 * goes through ReadStored, which picks the stored text or the previous copy, and then through
 * ResetAfterLose, which fills in a missing line-up. PlayerState() sets isInit before it loads, so
 * ResetAfterLose can call it during that load without starting another.
 */
#include "progress/DataBase.h"

#include "platform/Engine.h"
#include "platform/Format.h"
#include "progress/GameManager.h"

namespace kg {

PlayerState DataBase::_playerState;
bool DataBase::isInit = false;

void DataBase::ResetStatics() {
  _playerState = kg::PlayerState{};
  isInit = false;
}

namespace {

// Reads `text` into `out`; on damage keeps the text aside and falls back to the previous good copy.
bool ReadStored(SaveStore& store, const std::string& key, const std::string& text, kg::PlayerState& out) {
  json::Problems problems;
  if (FromSaveText(text, out, problems)) {
    // Text that parses with problems is still used, but a copy is set aside first because the next
    // save overwrites the key.
    if (!problems.Empty()) {
      std::string kept = store.KeepAside(key);
      Debug::LogError(Format("save: \"{}\" has members that could not be read ({}); they keep their defaults. "
                                  "The stored text is kept as \"{}\"",
                                  key, problems.Joined(), kept));
    }
    return true;
  }
  std::string kept = store.KeepAside(key);
  auto previous = store.LoadPrevious(key);
  // Problems in the previous copy do not reject it and are not logged.
  json::Problems ignored;
  if (previous && !previous->empty() && FromSaveText(*previous, out, ignored)) {
    Debug::LogError(Format("save: \"{}\" could not be read; kept it as \"{}\" and went on with the previous "
                                "copy",
                                key, kept));
    return true;
  }
  Debug::LogError(Format("save: \"{}\" could not be read; kept it as \"{}\" and started a new record", key, kept));
  return false;
}

}  // namespace

void DataBase::LoadPlayerState(bool isTemp) {
  SaveStore& store = Engine::Current().saveStore();
  const std::string key = KeyOf(isTemp);
  if (store.KeyExists(key)) {
    std::string text = store.Load(key);
    kg::PlayerState loaded;
    if (!text.empty() && ReadStored(store, key, text, loaded)) {
      _playerState = std::move(loaded);
      // Play resumes at the group after the last one won: indexWinGroup 4 gives indexGroup 5.
      _playerState.indexGroup = _playerState.indexWinGroup + 1;
    }
  }
  // Runs even when nothing was stored or readable, so a new record also gets its line-up.
  ResetAfterLose();
}

void DataBase::SavePlayerState(bool isTemp) {
  try {
    // A failed save is logged and not passed on; the live record is unchanged and a later save can
    // still write it.
    Engine::Current().saveStore().Save(KeyOf(isTemp), ToSaveText(_playerState));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("save: ") + e.what());
  }
}

void DataBase::ResetGame() {
  _playerState = kg::PlayerState{};
  SavePlayerState(false);
}

// A record that has units keeps them and gets at most slot 0. Otherwise the line-up is rebuilt
// from upgrade levels: addOpenSlot 2 and addStartUnit 1 give slots 0, 1, 2 and units made with 0
// and 1.
void DataBase::ResetAfterLose() {
  kg::PlayerState& state = PlayerState();
  Debug::Log(Format("ResetAfterLose {}   {}", state.units.size(), state.slots.size()));
  if (!state.units.empty()) {
    if (state.slots.empty()) state.slots = {0};
    return;
  }
  state.units.clear();
  state.slots = {0};
  state.units.push_back(std::make_shared<UnitItem>(UnitItem{0, 0}));
  GameManager* game = GameManager::instance.Get();
  // Without a GameManager there are no upgrade levels to read, so the line-up stays at one slot
  // and one unit.
  if (!game) return;
  int openSlots = game->GetUpgradeLevel(UpgradeType::addOpenSlot);
  for (int i = 1; i <= openSlots; ++i) state.slots.push_back(i);
  int startUnits = game->GetUpgradeLevel(UpgradeType::addStartUnit);
  for (int j = 1; j <= startUnits; ++j) state.units.push_back(std::make_shared<UnitItem>(UnitItem{j, 0}));
}

}  // namespace kg
