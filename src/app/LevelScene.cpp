/*
 * Builds the level's object tree from content. The vessel with its row of places comes first,
 * because the shield hangs under it and the controller and the camera both need it. The controller
 * then takes its tuning, the target and wave managers get objects of their own, and a link
 * component joins places, waves and targets for the controller. World and interface come after
 * that, since they take the finished vessel and controller as arguments.
 */
#include "app/LevelScene.h"

#include "app/Content.h"
#include "app/LevelWorld.h"
#include "app/SoundPlayer.h"
#include "app/Templates.h"
#include "battle/BattleLink.h"
#include "battle/EnemyManager.h"
#include "battle/Place.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "platform/data/Format.h"
#include "platform/engine/Presentation.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"
#include "ui/LevelUi.h"

namespace kg {

namespace {

// Returns the vessel's root and hands the place manager back through `manager`, because the link
// component needs it later. Places are pushed in content order, so a place's index in the manager
// is its index in battle.places.
GameObject* BuildVessel(const BattleContent& battle, PlaceManager*& manager) {
  GameObject* vessel = GameObject::Create("Vessel");
  vessel->SetPosition({0, battle.vesselHeight, 0});
  vessel->AddComponent<MeshRenderer>()->mesh = "vessel";
  GameObject* places = GameObject::Create("Places", vessel);
  manager = places->AddComponent<PlaceManager>();
  for (size_t i = 0; i < battle.places.size(); ++i) {
    GameObject* slot = GameObject::Create(Format("Place{}", i), places);
    // The offset is local, so the slots move along with the vessel.
    slot->SetLocalPosition({battle.places[i], 0, 0});
    slot->AddComponent<MeshRenderer>()->mesh = "slot";
    GameObject* lock = GameObject::Create("Lock", slot);
    lock->AddComponent<MeshRenderer>()->mesh = "lock";
    GameObject* point = GameObject::Create("Point", slot);
    point->SetLocalPosition({0, 0.3f, 0});
    auto* place = slot->AddComponent<Place>();
    place->lockObjeck = lock;
    place->point = point;
    manager->places.push_back(place);
  }
  // The index in prefabPlayer is the hero level, so the order of battle.heroes must stay the order
  // of levels.
  for (size_t level = 0; level < battle.heroes.size(); ++level)
    manager->prefabPlayer.push_back(templates::Hero(battle.heroes[level], static_cast<int>(level)));
  manager->mergeFx = templates::Effect("merge");
  return vessel;
}

}  // namespace

void BuildLevelScene(const Content& content) {
  const BattleContent& battle = content.Battle();

  PlaceManager* places = nullptr;
  GameObject* vessel = BuildVessel(battle, places);
  GameObject* shield = GameObject::Create("Shield", vessel);
  shield->SetLayer(Layers::NameToLayer("Shield"));
  shield->AddComponent<MeshRenderer>()->mesh = "shield";
  auto* dome = shield->AddComponent<SphereCollider>();
  dome->SetRadius(7.5f);
  dome->isTrigger = true;
  shield->SetActive(false);

  GameObject* controller = GameObject::Create("GameManager");
  auto* game = controller->AddComponent<GameManager>();
  // Assigns only the GameTuning base of the controller: the tuning is copied in one step and the
  // controller's other members stay as they are.
  static_cast<GameTuning&>(*game) = content.Game();
  game->ship = vessel;
  game->shield = shield;
  game->prefabCoin = templates::Pickup(true);
  game->prefabDiamond = templates::Pickup(false);
  game->hitEffect = templates::Effect("hit");
  game->smokeEffect = templates::Effect("smoke");
  game->imprEffect = templates::Effect("impr");
  game->createEffect = templates::Effect("create");

  auto* targets = GameObject::Create("TargetManager")->AddComponent<TargetManager>();

  GameObject* director = GameObject::Create("EnemyManager");
  auto* waves = director->AddComponent<EnemyManager>();
  GameObject* start = GameObject::Create("StartPoint", director);
  start->SetLocalPosition({0, 0, battle.startZ});
  waves->startPoint = start;
  waves->timeNextGroup = battle.timeNextGroup;
  for (const WaveSpec& w : battle.prefabGroups) waves->prefabGroups.push_back(templates::Wave(w, battle));
  waves->prefabBonus = templates::Wave(battle.prefabBonus, battle);

  // The link's three pointers are filled before the controller receives it, and the controller
  // sees it only through the Battlefield interface.
  auto* link = controller->AddComponent<BattleLink>();
  link->places = places;
  link->waves = waves;
  link->targets = targets;
  game->battlefield = link->RefTo<Battlefield>(link);

  BuildLevelWorld(content, vessel);
  BuildLevelUi(content.Ui(), *game);
  GameObject::Create("Sounds")->AddComponent<SoundPlayer>();
}

}  // namespace kg
