#include "ui/UiScript.h"

#include "progress/GameManager.h"

namespace kg {

Ref<UiScript> UiScript::instance;

void UiScript::Start() { GameManager::instance->StartGame(); }

}  // namespace kg
