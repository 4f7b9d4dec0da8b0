#include "app/Scenes.h"

#include "app/Content.h"
#include "app/LevelScene.h"
#include "platform/Engine.h"
#include "progress/DataBase.h"
#include "progress/LevelManager.h"

namespace kg {

namespace {
void BuildLoadingScene() {
  GameObject* root = GameObject::Create("LevelManager");
  root->AddComponent<LevelManager>()->scenes = {kLevelScene};
}
}  // namespace

void RegisterScenes(Engine& engine, const Content& content) {
  DataBase::SetLimits(content.Limits());
  engine.RegisterScene("loading", BuildLoadingScene);
  engine.RegisterScene("level", [&content] { BuildLevelScene(content); });
}

}  // namespace kg
