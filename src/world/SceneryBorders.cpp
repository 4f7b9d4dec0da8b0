#include "world/SceneryBorders.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Presentation.h"
#include "world/BgManager.h"

namespace kg {

namespace {

// Lays a fringe of `look` on `tile`'s ground at its end toward the border (+1 its far end, -1 its near
// one), reaching into the tile, unless it has one there.
void Fringe(GameObject* tile, float end, const MeshRenderer& look, const char* name) {
  for (GameObject* child : tile->Children())
    if (child->Name() == name) return;
  GameObject* fringe = GameObject::Create(name, tile);
  fringe->SetLocalPosition({0, 0, end * BgManager::TileLength / 2});
  auto* mesh = fringe->AddComponent<MeshRenderer>();
  mesh->mesh = look.mesh + "_fringe";
  mesh->variant = end > 0 ? 1 : 0;  // reaching back into the tile from its far end
  mesh->color = look.color;
}

bool Apart(const GameObject& near, const GameObject& far) {
  const float gap = far.LocalPosition().z - near.LocalPosition().z;
  return std::abs(gap - BgManager::TileLength) > 1.f;  // not neighbours (a row still winding back)
}

}  // namespace

bool SceneryBorders::AsLookedAt() const {
  const std::vector<GameObject*>& children = gameObject()->Children();
  if (children.size() != lookedAt_.size()) return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (lookedAt_[i].Get() != children[i] || children[i]->IsDestroyed()) return false;
  for (size_t i = 1; i < row_.size(); ++i) {
    const GameObject &near = *row_[i - 1].object, &far = *row_[i].object;
    // Strictly in order: tiles at the same z could be sorted either way.
    if (!(near.LocalPosition().z < far.LocalPosition().z) || Apart(near, far) != row_[i].apart) return false;
  }
  return true;
}

void SceneryBorders::LateUpdate() {
  if (AsLookedAt()) return;
  row_.clear();
  lookedAt_.clear();
  for (GameObject* tile : gameObject()->Children()) {
    lookedAt_.emplace_back(tile);
    if (auto* look = tile->GetComponent<MeshRenderer>(); look && !tile->IsDestroyed()) row_.push_back({tile, look});
  }
  std::sort(row_.begin(), row_.end(),
            [](const Tile& a, const Tile& b) { return a.object->LocalPosition().z < b.object->LocalPosition().z; });
  for (size_t i = 1; i < row_.size(); ++i) {
    Tile &near = row_[i - 1], &far = row_[i];
    far.apart = Apart(*near.object, *far.object);
    if (far.apart) continue;
    if (near.look->mesh == far.look->mesh && near.look->color == far.look->color) continue;
    Fringe(near.object, 1, *far.look, kFarFringe);
    Fringe(far.object, -1, *near.look, kNearFringe);
  }
}

}  // namespace kg
