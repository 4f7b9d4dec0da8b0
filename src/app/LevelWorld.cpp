/*
 * Builds the level's surroundings and reads them back for the dump. Background tiles become
 * templates that carry their own copy of the tile's description, the camera object gets a framing
 * component and a rig aimed at the vessel, and the input behaviour gets an object of its own.
 * DescribeWorld finds the rig and the background through their single instances, so those two
 * sections are left out when the instance is gone.
 */
#include "app/LevelWorld.h"

#include "app/Content.h"
#include "battle/Box.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "platform/physics/Physics.h"
#include "world/BgManager.h"
#include "world/CameraController.h"
#include "world/CameraFraming.h"
#include "world/GroundSurface.h"
#include "world/PlayerController.h"
#include "world/SceneryBorders.h"

namespace kg {

Template BgTileTemplate(const BgTile& tile) {
  // The tile is captured by value, so the template does not depend on the content object still
  // being there when a tile is built.
  return Template(tile.mesh, [tile] {
    GameObject* root = GameObject::Create("Tile_" + tile.mesh);
    auto* mesh = root->AddComponent<MeshRenderer>();
    mesh->mesh = tile.mesh;
    mesh->color = tile.color;
    const int ground = Layers::NameToLayer("Ground");
    for (const GroundBox& box : tile.grounds) {
      GameObject* part = GameObject::Create("Ground", root);
      part->SetLayer(ground);
      part->SetLocalPosition(box.center);
      part->SetLocalRotation(Quaternion::Euler(box.rotation));
      // The size is the object's scale, so that a drawn unit box matches the collider.
      part->SetLocalScale(box.size);
      part->AddComponent<BoxCollider>();
      // Flat boxes get no mesh of their own here. A box with rotation (0, 0, 0) is only a
      // collider; one with (10, 0, 0) is also drawn as a slope in the tile's colour.
      if (box.rotation != Vector3::Zero()) {
        auto* slope = part->AddComponent<MeshRenderer>();
        slope->mesh = "ground_slope";
        slope->color = tile.color;
      }
    }
    root->AddComponent<GroundSurface>();  // ground following reads the boxes' top faces from it
    return root;
  });
}

void BuildLevelWorld(const Content& content, GameObject* vessel) {
  const WorldContent& world = content.World();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->AddComponent<Camera>();
  auto* framing = cameraObject->AddComponent<CameraFraming>();  // before the rig, which it sets
  auto* rig = cameraObject->AddComponent<CameraController>();
  framing->rig = rig;
  framing->reference = world.camera.settingses;
  framing->tallShift = world.camera.tallShift;
  framing->wideShift = world.camera.wideShift;
  // Needs the rig, the reference settings and both shifts set above, because it works them into
  // the rig.
  framing->Apply();
  rig->curSettings = world.camera.curSettings;
  rig->SetTarget(vessel);

  auto* background = GameObject::Create("Background")->AddComponent<BgManager>();
  background->gameObject()->AddComponent<SceneryBorders>();
  for (const BgTile& tile : world.background) background->arts.push_back(BgTileTemplate(tile));

  GameObject::Create("PlayerController")->AddComponent<PlayerController>();
}

json::Json DescribeWorld() {
  auto vec = [](Vector3 v) {
    return json::Json::array({json::FloatJson(v.x), json::FloatJson(v.y), json::FloatJson(v.z)});
  };
  json::Json w = json::Json::object();
  if (CameraController* rig = CameraController::instance.Get()) {
    // The rig's target can be gone while the rig remains; the dump then shows null instead of a
    // name.
    GameObject* target = rig->target.Get();
    w["camera"] = {{"position", vec(rig->gameObject()->Position())},
                   {"target", target ? json::Json(target->Name()) : json::Json(nullptr)},
                   {"curSettings", rig->curSettings}};
  }
  if (BgManager* bg = BgManager::instance.Get()) {
    json::Json tiles = json::Json::array();
    for (GameObject* tile : bg->gameObject()->Children())
      tiles.push_back({{"kind", tile->Name()}, {"z", json::FloatJson(tile->LocalPosition().z)}});
    w["background"] = {{"indexArt", DataBase::PlayerState().indexArt}, {"tiles", tiles}};
  }
  json::Json boxes = json::Json::array();
  for (Box* box : FindObjectsOfType<Box>()) {
    bool targeted = false;
    // The list refers to targets as ITarget, so the box is cast to that base before the addresses
    // are compared. With several base classes, the address of the whole Box could differ from that
    // of its ITarget part.
    for (const auto& r : TargetManager::enemies) targeted |= r.Address() == static_cast<const ITarget*>(box);
    boxes.push_back({{"name", box->gameObject()->Name()},
                     {"z", json::FloatJson(box->gameObject()->Position().z)},
                     {"health", json::FloatJson(box->health)},
                     {"targeted", targeted}});
  }
  // Present even without obstacles, as an empty array.
  w["obstacles"] = boxes;
  return w;
}

}  // namespace kg
