// UiScript: the level scene's screen flow controller (stand-in: starts the game and notes the
// popups it is asked to show, until the interface exists).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <string>

namespace kg {

class UiScript : public Behaviour {
 public:
  static Ref<UiScript> instance;
  bool failShown = false;
  bool winShown = false;

  void Awake() override { instance = this; }
  void Start() override;
  void ShowFail() { failShown = true; }
  void ShowWin() { winShown = true; }
  void ShowUpdateInformer(int /*i*/) {}
  void UpdateWaveNum(bool /*isBonus*/) {}
  void ShowWaveBanner() {}
  void WaveNumBack() {}
  void ShowImprove() {}
  void AddFlyText(Vector3 /*pos*/, const std::string& /*str*/, Color /*color*/, float /*delay*/) {}
};

}  // namespace kg
