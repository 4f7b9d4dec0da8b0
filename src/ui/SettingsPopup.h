// The settings popup and its switches. SettingsPopup shows the app's name and version and offers a
// confirmed progress reset: the app's data folder is emptied (nothing outside it, no link followed),
// the live record starts afresh and the first scene is loaded, which leads on to a fresh game.
// UiCheckbox is an on/off switch bound to the record's "vibration" or "music" setting; applying it
// sets the haptic switch and saves the record.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace kg {

class SettingsPopup : public Behaviour {
 public:
  Ref<GameObject> SureWindow;
  Ref<Text> GameName;
  Ref<Text> GameVersion;

  void Start() override;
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
