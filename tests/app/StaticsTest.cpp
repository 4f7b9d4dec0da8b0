// What the game keeps static registers its own reset: after a game has run, one reset leaves every
// single instance empty, the record unloaded, the target lists and the events without listeners.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Statics.h"
#include "platform/widgets/EventSystem.h"
#include "progress/GameManager.h"
#include "progress/LevelManager.h"
#include "ui/GameProgress.h"
#include "ui/UiScript.h"
#include "ui/UserInformer.h"
#include "world/BgManager.h"
#include "world/CameraController.h"
#include "world/PlayerController.h"
#include "world/Util.h"

namespace kg {
namespace {

// Whether each single instance is set.
std::vector<bool> Instances() {
  return {static_cast<bool>(GameManager::instance),
          static_cast<bool>(LevelManager::instance),
          static_cast<bool>(PlaceManager::instance),
          static_cast<bool>(EnemyManager::instance),
          static_cast<bool>(TargetManager::instance),
          static_cast<bool>(UiScript::instance),
          static_cast<bool>(UserInformer::instance),
          static_cast<bool>(GameProgress::instance),
          static_cast<bool>(BgManager::instance),
          static_cast<bool>(CameraController::instance),
          static_cast<bool>(PlayerController::instance),
          static_cast<bool>(Util::instance),
          static_cast<bool>(Camera::main),
          static_cast<bool>(EventSystem::current)};
}

TEST(Statics, OneResetForgetsEverythingAGameLeftStatic) {
  test::StartedGame host;
  UiScript::instance->ShowMenuUi(true);  // the level strip wakes with the menu
  Util::Instance();                      // the shared object comes with the first delayed call
  host.Seconds(5);
  EXPECT_EQ(Instances(), std::vector<bool>(14, true)) << "the game had them all up";
  DataBase::PlayerState().diamond = 77;
  EXPECT_FALSE(TargetManager::players.empty());

  Statics::ResetAll();

  EXPECT_EQ(Instances(), std::vector<bool>(14, false)) << "every instance forgotten";
  EXPECT_TRUE(TargetManager::players.empty());
  EXPECT_TRUE(TargetManager::enemies.empty());
  int heard = 0;
  Object owner;
  GameEvents::OnLoss.AddListener(&owner, [&] { ++heard; });
  GameEvents::OnLoss.Invoke();
  EXPECT_EQ(heard, 1) << "only the listener added after the reset";
  EXPECT_EQ(DataBase::PlayerState().diamond, 0) << "the record is loaded afresh (none is stored)";
}

}  // namespace
}  // namespace kg
