// Panels that hold the game while they show: the start offer, opened paused when a game starts with
// an upgrade affordable, and any covering panel, which pauses the game while enabled and lets it run on
// at the stored speed when it goes, however it is closed. Both act in their lifecycle callbacks only.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

// Opens the start offer, paused, when a game starts and an upgrade is affordable.
class OfferAtStart : public Behaviour {
 public:
  void Start() override;
};

// A panel that covers the game: the game waits while it shows.
class PauseWhileShown : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kg
