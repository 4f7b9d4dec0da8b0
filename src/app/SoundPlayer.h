// SoundPlayer: the one listener that makes the game heard. It plays the effects to the game's events
// (a shot by the hero's level, a hit, a death, an explosion at the vessel, a pickup, a merge, a hero
// placed, a slot opened, a card chosen, a tap, the wave banner, the win and fail popups) and keeps
// the battle music looping. The audio service decides what is heard (the player's switches, the
// pauses, the voice limits); the switches themselves are applied by the settings (ui/SettingsPopup).
// It lives on the level scene and its listeners end with it.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class SoundPlayer : public Behaviour {
 public:
  void Awake() override;
  void Start() override;
};

}  // namespace kg
