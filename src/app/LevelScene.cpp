#include "app/LevelScene.h"

#include "app/Content.h"
#include "app/LevelWorld.h"
#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "platform/Engine.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"
#include "world/ExplodeScript.h"

namespace kg {

namespace {

// A short-lived effect that removes itself.
Template EffectTemplate(const std::string& name) {
  return Template(name, [name] {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<ExplodeScript>();
    return o;
  });
}

}  // namespace

void BuildLevelScene(const Content& content) {
  GameObject* vessel = GameObject::Create("Vessel");
  GameObject* shield = GameObject::Create("Shield", vessel);
  shield->SetActive(false);

  GameObject* controller = GameObject::Create("GameManager");
  auto* game = controller->AddComponent<GameManager>();
  content.ApplyTo(*game);
  game->ship = vessel;
  game->shield = shield;
  game->hitEffect = EffectTemplate("HitEffect");
  game->smokeEffect = EffectTemplate("SmokeEffect");
  game->imprEffect = EffectTemplate("ImprEffect");
  game->createEffect = EffectTemplate("CreateEffect");

  GameObject::Create("TargetManager")->AddComponent<TargetManager>();
  GameObject::Create("Places", vessel)->AddComponent<PlaceManager>();
  GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
  BuildLevelWorld(content, vessel);
  GameObject::Create("UI")->AddComponent<UiScript>();
}

}  // namespace kg
