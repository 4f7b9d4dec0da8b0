// PlayerController: the scene's input behaviour. While a game runs it tracks the primary pointer
// (where it last went down, and whether it is held); the developer key Q also wipes the preferences
// and reloads the scene while it runs (src/app/DeveloperKeys.cpp). Runs in the per-frame update.
#pragma once

#include "platform/engine/Behaviour.h"

namespace kg {

class PlayerController : public Behaviour {
 public:
  static Ref<PlayerController> instance;

  Vector2 sens;           // set in the scene; nothing reads it
  Vector3 mousePosition;  // screen pixels at the last press
  bool isMouseDown = false;

  void Awake() override { instance = this; }
  void Update() override;
};

}  // namespace kg
