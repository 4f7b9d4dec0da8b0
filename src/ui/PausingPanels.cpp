// Panels that hold the game while they show (see the header).
#include "ui/PausingPanels.h"

#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

void OfferAtStart::Start() {
  UiScript& ui = *UiScript::instance;
  if (!GameManager::instance->IsGame()) return;
  ui.ShowStartStuff();
  if (ui.StartStuff->ActiveSelf()) ui.SettPause(true);
}

void PauseWhileShown::OnEnable() { UiScript::instance->SettPause(true); }

void PauseWhileShown::OnDisable() {
  if (UiScript::instance) UiScript::instance->SettPause(false);
}

}  // namespace kg
