#include "progress/LevelManager.h"

#include <stdexcept>

#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"

namespace kg {

Ref<LevelManager> LevelManager::instance;
const Statics::OnResetInstance resetLevelManager{"LevelManager::instance", LevelManager::instance};

void LevelManager::Awake() {
  if (instance) {
    Destroy(gameObject());
    // The first scene loaded again (the progress reset does so): lead on to the level as an app start
    // does, without counting it as one.
    instance->StartLevel();
    instance->EnsureGameSpeed();
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void LevelManager::Start() {
  AnalyticsManager::CustomEvent("start_game", {}, false);
  // Coming back after the app was closed counts as a return (the first game ends in a loss); an app
  // that the system ended by itself and now restores goes on as the first start of all does, and so
  // does a record whose run was lost already (left under its fail popup): it is not lost twice.
  PlayerState& state = DataBase::PlayerState();
  state.IsNewGame = !Application::WasRestored() && !DataBase::LoadedALostRun();
  StartLevel();
  EnsureGameSpeed();
}

void LevelManager::EnsureGameSpeed() {
  SaveStore& store = Engine::Current().saveStore();
  if (!store.KeyExists("gameSpeed")) {
    store.Save("gameSpeed", 1.0f);
    return;
  }
  // Only 1 and 2 are speeds the game sets; anything else (a damaged or hand-edited value) would come
  // back at every start, so it is replaced. Nothing here stops the level's start: the speed that is
  // in play reads what cannot be read as 1.
  float speed = 0;
  try {
    speed = store.LoadFloat("gameSpeed");
  } catch (const std::exception&) {
  }
  if (speed == 1.f || speed == 2.f) return;
  std::string held;
  try {
    // Quoted and escaped; bytes that are not UTF-8 become U+FFFD.
    held = Format("holds {}, which is neither 1 nor 2", json::Json(store.Load("gameSpeed")).dump());
  } catch (const std::exception& e) {  // too large to read, or unreadable: kept, as damage is
    try {
      held = Format("cannot be read ({}); kept it as \"{}\"", e.what(), store.KeepAside("gameSpeed"));
    } catch (const std::exception& aside) {
      Debug::LogError(Format("save: \"gameSpeed\" cannot be read ({}) nor kept aside ({}); the speed is 1", e.what(),
                             aside.what()));
      return;
    }
  }
  try {
    store.Save("gameSpeed", 1.0f);
    Debug::LogError(Format("save: \"gameSpeed\" {}; it is set to 1", held));
  } catch (const std::exception& e) {
    Debug::LogError(Format("save: \"gameSpeed\" {}; it cannot be set to 1 ({})", held, e.what()));
  }
}

void LevelManager::StartLevel() {
  if (scenes.empty() || scenes[0] < 0 || scenes[0] >= SceneManager::SceneCountInBuildSettings())
    throw std::out_of_range("LevelManager.scenes needs a valid entry for level 0");
  auto valid = [this] {
    int level = DataBase::PlayerState().level;
    if (level < 0 || level >= static_cast<int>(scenes.size())) return false;
    int scene = scenes[static_cast<size_t>(level)];
    return scene >= 0 && scene < SceneManager::SceneCountInBuildSettings();
  };
  while (!valid()) ResetLevel();
  SceneManager::LoadScene(scenes[static_cast<size_t>(DataBase::PlayerState().level)]);
}

void LevelManager::ResetLevel() {
  ResetSave();
  DataBase::PlayerState().level = 0;
}

void LevelManager::NextLevel() {
  if (DataBase::PlayerState().level >= static_cast<int>(scenes.size())) DataBase::PlayerState().level = 0;
  StartLevel();
}

void LevelManager::ResetSave() {
  Preferences& prefs = Engine::Current().preferences();
  prefs.DeleteAll();
  prefs.Save();
}

}  // namespace kg
