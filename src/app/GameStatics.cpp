/*
 * Clears static state in two ways: classes with a ResetStatics clear their own, and for the others
 * the static pointer is set to null here. Nothing registers itself, so a new static must be added
 * to Reset by hand or it carries over into the next run.
 */
#include "app/GameStatics.h"

#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "progress/GameManager.h"
#include "progress/LevelManager.h"
#include "platform/EventSystem.h"
#include "platform/Presentation.h"
#include "ui/UiScript.h"
#include "world/BgManager.h"
#include "world/CameraController.h"
#include "world/PlayerController.h"
#include "world/Util.h"

namespace kg::GameStatics {

void Reset() {
  DataBase::ResetStatics();
  GameEvents::ResetStatics();
  TargetManager::ResetStatics();
  GameManager::ResetStatics();
  LevelManager::ResetStatics();
  Util::ResetStatics();
  // Only the reference is dropped; the object it named is not destroyed by this function.
  PlaceManager::instance = nullptr;
  EnemyManager::instance = nullptr;
  UiScript::instance = nullptr;
  Camera::main = nullptr;
  BgManager::instance = nullptr;
  CameraController::instance = nullptr;
  PlayerController::instance = nullptr;
  EventSystem::current = nullptr;
}

}  // namespace kg::GameStatics
