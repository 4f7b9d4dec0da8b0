/*
 * Turns the edges of button 0 into a held flag and a press position.
 */
#include "world/PlayerController.h"

#include "platform/engine/Input.h"
#include "platform/engine/Statics.h"
#include "progress/GameManager.h"

namespace kg {

Ref<PlayerController> PlayerController::instance;
const Statics::OnResetInstance resetPlayerController{"PlayerController::instance", PlayerController::instance};

void PlayerController::Update() {
  if (!GameManager::instance->IsGame()) return;
  if (Input::GetMouseButtonDown(0)) {
    mousePosition = Input::MousePosition();
    isMouseDown = true;
  }
  // Tested after the press, so a press and release within one frame end as not held.
  if (Input::GetMouseButtonUp(0)) isMouseDown = false;
}

}  // namespace kg
