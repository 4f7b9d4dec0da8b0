// The settings popup and its switches. SettingsPopup shows the app's name and version and offers a
// confirmed progress reset: the app's data folder is emptied (nothing outside it, no link followed),
// the live record starts afresh, the first run's hints are forgotten (they come again) and the first
// scene is loaded, which leads on to a fresh game.
// UiCheckbox is an on/off switch bound to the record's "vibration" or "music" setting, or to the
// "sound" preference (the effects) or "share_stats" (SHARE STATS: whether analytics events leave the
// device; off for a new player); applying it sets the haptic and audio switches and saves the record. While the
// settings show, the music goes on through the game's pause, so that the MUSIC switch is heard at once.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

// The preference of the SOUND switch: 1 the effects play, 0 they do not; on when missing (read by
// SoundSwitchOn). It lives in the preferences so that the record's format stays as it is.
inline constexpr const char* kSoundPreference = "sound";
bool SoundSwitchOn();
// The name of the SHARE STATS switch, the analytics sink's switch (platform/services/Analytics.h).
inline constexpr const char* kShareStatsSwitch = "share_stats";
// Sets the audio service's two switches to what is stored: MUSIC from the record, SOUND from the
// preferences.
void ApplySoundSwitches();

class SettingsPopup : public Behaviour {
 public:
  Ref<GameObject> SureWindow;
  Ref<Text> GameName;
  Ref<Text> GameVersion;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void ResetPress();
  void ResetYesPress();
  void ResetNoPress();
};

class UiCheckbox : public Behaviour {
 public:
  std::string NameCheckbox;
  Ref<Image> CheckBoxImage;
  std::string ImageOn;
  std::string ImageOff;
  Ref<Text> txt;
  bool checkBoxOn = false;

  void OnEnable() override;
  void CheckBoxSett();
  void CheckBoxPress();
};

}  // namespace kg
