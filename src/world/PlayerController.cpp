#include "world/PlayerController.h"

#include "platform/Engine.h"
#include "progress/GameManager.h"

namespace kg {

Ref<PlayerController> PlayerController::instance;

void PlayerController::Update() {
  if (!GameManager::instance->IsGame()) return;
  if (Input::GetMouseButtonDown(0)) {
    mousePosition = Input::MousePosition();
    isMouseDown = true;
  }
  if (Input::GetMouseButtonUp(0)) isMouseDown = false;
  if (Input::GetKeyDown(Key::Q)) {
    Preferences& prefs = Engine::Current().preferences();
    prefs.DeleteAll();
    prefs.Save();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
  }
}

}  // namespace kg
