/*
 * Gives the engine a builder for each scene and tells a host when the current scene is fit to
 * draw.
 */
#include "app/Scenes.h"

#include "app/Content.h"
#include "app/DeveloperKeys.h"
#include "app/LevelScene.h"
#include "core/DataBase.h"
#include "core/PreferenceKeys.h"
#include "platform/engine/Engine.h"
#include "progress/LevelManager.h"

namespace kg {

namespace {
void BuildLoadingScene() {
  GameObject* root = GameObject::Create("LevelManager");
  root->AddComponent<LevelManager>()->scenes = {kLevelScene};
  root->AddComponent<DeveloperKeys>();  // survives with the level manager, and goes with a newcomer
}
}  // namespace

bool ShowsCompleteScene(const Engine& engine) {
  constexpr long long kFirstCompleteFrame = 2, kMostUnseenFrames = 60;
  // At 59 frames the loading scene still fails and at 60 it passes, so a scene that never counts
  // as complete is not held back for good.
  return (engine.ActiveSceneIndex() == kLevelScene && engine.SceneFrames() >= kFirstCompleteFrame) ||
         engine.SceneFrames() >= kMostUnseenFrames;
}

void RegisterScenes(Engine& engine, const Content& content) {
  DataBase::SetLimits(content.Limits());
  engine.preferences().KeepOnly(kPreferenceKeys);
  engine.RegisterScene("loading", BuildLoadingScene);
  // The builder holds `content` by reference, so the content must outlive every build of this
  // scene.
  engine.RegisterScene("level", [&content] { BuildLevelScene(content); });
}

}  // namespace kg
