/*
 * Keeps the settings switches, the stored settings and the engine's services in step, and carries
 * out a confirmed reset. Vibration and music live in the player record, the sound switch in the
 * preferences, and the analytics service keeps its own sharing flag. A switch loads its value when
 * enabled, then takes one path that redraws it, stores it and applies it; a press flips the value
 * and takes the same path.
 */
#include "ui/SettingsPopup.h"

#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/stores/Files.h"
#include "ui/FirstGameHints.h"

namespace kg {

bool SoundSwitchOn() { return Engine::Current().preferences().GetInt(kSoundPreference, 1) != 0; }

void ApplySoundSwitches() {
  Audio& audio = Engine::Current().audio();
  audio.SetMusicOn(DataBase::PlayerState().music);
  audio.SetEffectsOn(SoundSwitchOn());
}

void SettingsPopup::Start() {
  GameName->text = Application::ProductName();
  GameVersion->text = "v" + Application::Version() + " 2022";
}

void SettingsPopup::OnEnable() { Engine::Current().audio().SetMusicThroughPause(true); }

// Undoes what OnEnable set and closes the question too, so that the next opening does not start
// with the reset question showing.
void SettingsPopup::OnDisable() {
  Engine::Current().audio().SetMusicThroughPause(false);
  SureWindow->SetActive(false);
}

void SettingsPopup::ResetPress() {
  SureWindow->SetActive(true);
  gameObject()->SetLocalScale(Vector3::One() * 1.05f);
  Tweens::Scale(gameObject(), Vector3::One(), 0.15f).SetUnscaled();  // the settings are open while the game is paused
}

void SettingsPopup::ResetNoPress() { SureWindow->SetActive(false); }

void SettingsPopup::ResetYesPress() {
  const std::string& folder = Application::PersistentDataPath();
  // A non-empty answer is the reason to refuse and goes into the log line. The refusal comes
  // before anything is changed: files, record and hints all stay as they were.
  if (std::string problem = files::UnsafeToEmpty(folder); !problem.empty()) {
    Debug::LogError(Format("reset refused: the data folder \"{}\" {}; nothing was deleted", folder, problem));
    SureWindow->SetActive(false);
    return;
  }
  files::EmptyFolder(folder);
  // The record in memory would otherwise be written back by the next save and the reset undone.
  DataBase::ResetGame();
  FirstGameHints::Forget();  // a fresh record is a new player's: the first run's hints come again
  SceneManager::LoadScene("loading");
}

void UiCheckbox::OnEnable() {
  const PlayerState& state = DataBase::PlayerState();
  if (NameCheckbox == "vibration") checkBoxOn = state.vibration;
  if (NameCheckbox == "music") checkBoxOn = state.music;
  if (NameCheckbox == "sound") checkBoxOn = SoundSwitchOn();
  if (NameCheckbox == kShareStatsSwitch) checkBoxOn = Engine::Current().analytics().Sharing();
  CheckBoxSett();
}

void UiCheckbox::CheckBoxSett() {
  CheckBoxImage->sprite = checkBoxOn ? ImageOn : ImageOff;
  txt->text = checkBoxOn ? "ON" : "OFF";
  PlayerState& state = DataBase::PlayerState();
  if (NameCheckbox == "vibration") state.vibration = checkBoxOn;
  if (NameCheckbox == "music") state.music = checkBoxOn;
  Engine& engine = Engine::Current();
  if (NameCheckbox == "sound" && SoundSwitchOn() != checkBoxOn) {  // written only when it changes
    engine.preferences().SetInt(kSoundPreference, checkBoxOn ? 1 : 0);
    engine.preferences().Save();
  }
  if (NameCheckbox == kShareStatsSwitch && engine.analytics().Sharing() != checkBoxOn)
    engine.analytics().SetSharing(checkBoxOn);  // saved in the preferences; off empties the waiting events
  engine.haptics().SetEnabled(state.vibration);
  // Comes after the value is stored, because it reads the record and the preferences and not
  // checkBoxOn; called earlier, it would apply the setting from before the press.
  ApplySoundSwitches();
  DataBase::SavePlayerState(false);
}

void UiCheckbox::CheckBoxPress() {
  checkBoxOn = !checkBoxOn;
  CheckBoxSett();
  DataBase::SavePlayerState(false);
}

}  // namespace kg
