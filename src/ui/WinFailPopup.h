// The win and fail popups. WinFailPopup runs either window: it animates in with its backdrop, shows
// its single button a second later (pressable once fully grown), and on a press animates out, counts a
// replay, reports it and asks the screen flow to restart. FailPopup tints the fail window's background
// each time it opens. The backdrop's shader time runs on real time, also during a pause.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Presentation.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class WinFailPopup : public Behaviour {
 public:
  Ref<GameObject> button;
  Ref<Animator> animator;
  Ref<Image> fade;
  Color saveFadeColor = Color::Black();
  float materialTime = 0;

  void OnEnable() override;
  void Update() override;
  void ShowButton();
  void ClosePopup();
  void DesableWindow();
};

class FailPopup : public Behaviour {
 public:
  Ref<Image> bg_image;
  Color startColor_bg;
  Color finishColor_bg;

  void OnEnable() override;
};

}  // namespace kg
