#include "core/DataBase.h"

#include "core/RunRules.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"

namespace kg {

PlayerState DataBase::_playerState;
bool DataBase::isInit = false;
RecordLimits DataBase::limits_;
bool DataBase::saveBlocked_ = false;
bool DataBase::saveFailing_ = false;
bool DataBase::loadedLostRun_ = false;
const Statics::OnReset resetDataBase{"DataBase", [] { DataBase::ResetStatics(); }, [] { return DataBase::IsReset(); }};

void DataBase::ResetStatics() {
  _playerState = kg::PlayerState{};
  isInit = false;
  limits_ = {};
  saveBlocked_ = saveFailing_ = loadedLostRun_ = false;
}

// Reads the stored record. Nothing when there is none (or it is empty or missing with no copy to fall
// back on). Damaged text (unreadable, not a record, empty or missing beside a previous copy, members out
// of range) is kept aside under a new name and said so; the game goes on with what could be read of it,
// else with the previous copy, else with nothing.
std::optional<kg::PlayerState> DataBase::ReadStored(SaveStore& store, const std::string& key) {
  auto previous = [&]() -> std::optional<kg::PlayerState> {
    kg::PlayerState copy;
    json::Problems ignored;
    try {
      auto text = store.LoadPrevious(key);
      if (text && FromSaveText(*text, copy, ignored, limits_)) return copy;
    } catch (const std::exception&) {  // no usable copy, whatever the reason
    }
    return std::nullopt;
  };

  std::string damage;
  std::string text;
  try {
    text = store.Load(key);
  } catch (const KeyNotFound&) {
    // A record gone (deleted, or a link to nothing) beside a readable copy is a record lost: were the
    // game to start afresh, its second save would write over that copy.
    if (!previous()) return std::nullopt;
    damage = "is missing";
  } catch (const std::exception& e) {
    damage = e.what();
  }
  std::optional<kg::PlayerState> record;
  json::Problems problems;
  if (damage.empty() && text.empty()) {
    // An empty record is a write that was lost; with a copy to go on from, it is damage.
    if (!previous()) return std::nullopt;
    damage = "is empty";
  } else if (damage.empty()) {
    kg::PlayerState read;
    if (FromSaveText(text, read, problems, limits_)) {
      if (problems.Empty()) return read;
      record = std::move(read);
    } else {
      damage = problems.Joined();
    }
  }

  std::string aside;
  try {
    std::string kept = store.KeepAside(key);
    aside = kept.empty() ? "" : Format("; kept it as \"{}\"", kept);
  } catch (const std::exception& e) {
    saveBlocked_ = true;
    aside = Format("; it cannot be kept aside ({}), so progress will not be kept in this session", e.what());
  }
  if (record) {
    Debug::LogError(
        Format("save: \"{}\" has members that could not be read as they stand ({}); they keep "
               "their defaults or the nearest allowed value{}",
               key, problems.Joined(), aside));
    return record;
  }
  record = previous();
  Debug::LogError(Format("save: \"{}\" could not be read ({}){}; went on with {}", key, damage, aside,
                         record ? "the previous copy" : "a new record"));
  return record;
}

void DataBase::LoadPlayerState(bool isTemp) {
  if (auto loaded = ReadStored(Engine::Current().saveStore(), KeyOf(isTemp))) {
    loadedLostRun_ = loaded->IsLose && loaded->units.empty() && loaded->slots.empty();
    _playerState = std::move(*loaded);
    RunRules::ResumeAfterLoad(_playerState);
  }
  ResetAfterLose();
}

void DataBase::SavePlayerState(bool isTemp) {
  if (saveBlocked_) return;
  try {
    Engine::Current().saveStore().Save(KeyOf(isTemp), ToSaveText(_playerState));
    saveFailing_ = false;
  } catch (const std::exception& e) {
    if (!saveFailing_)
      Debug::LogError(std::string("save: ") + e.what() + "; progress will not be kept until a save succeeds");
    saveFailing_ = true;
  }
}

void DataBase::ResetGame() {
  _playerState = kg::PlayerState{};
  SavePlayerState(false);
}

void DataBase::ResetAfterLose() {
  kg::PlayerState& state = PlayerState();
  Debug::Log(Format("ResetAfterLose {}   {}", state.units.size(), state.slots.size()));
  RunRules::RebuildLineUp(state, RunRules::UpgradeLevel(state, UpgradeType::addOpenSlot),
                          RunRules::UpgradeLevel(state, UpgradeType::addStartUnit));
}

}  // namespace kg
