#include "world/BgManager.h"

#include <optional>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "progress/GameManager.h"
#include "world/Util.h"

namespace kg {

Ref<BgManager> BgManager::instance;
const Statics::OnResetInstance resetBgManager{"BgManager::instance", BgManager::instance};

int BgManager::ArtIndex(int tilesAhead) const {
  if (arts.empty()) throw MissingReference("BgManager.arts has no tile template");
  int passed = tilesAhead + DataBase::PlayerState().indexArt;
  // With three templates, 27 tiles passed and 3 ahead, 30 / 10 = 3 and 3 % 3 = 0, so the cycle
  // begins again.
  return (passed / 10) % static_cast<int>(arts.size());
}

GameObject* BgManager::CreateBg(float posZ) { return CreateBg(posZ, ArtIndex(gameObject()->ChildCount())); }

GameObject* BgManager::CreateBg(float posZ, int idx) {
  GameObject* tile = arts.at(static_cast<size_t>(idx)).Instantiate({}, Quaternion::Identity(), gameObject());
  tile->SetLocalPosition({0, 0, posZ});
  tile->SetLocalRotation(Quaternion::Identity());
  return tile;
}

void BgManager::Start() {
  for (float z : {-30.f, 30.f, 90.f}) CreateBg(z);
  PlayerState& state = DataBase::PlayerState();
  if (!state.IsLose) return;
  // After a loss the row winds back by the tiles the record lost, all behind the row in one scenery.
  const int back = GameManager::instance->WaveResetIndexArt;
  const int idx = ArtIndex(0);
  // With back = 2 the extra tiles start at -90 and -150 and, moved by 120, end at 30 and -30; the
  // first three end at 90, 150 and 210.
  for (int i = 0; i < back; ++i) CreateBg(-90.f - TileLength * static_cast<float>(i), idx);
  for (GameObject* tile : gameObject()->Children())
    Tweens::LocalMoveZ(tile, tile->LocalPosition().z + TileLength * static_cast<float>(back), 0.5f);
  GameEvents::OnWindBack.Invoke();
  // The 1 s wait outlasts the 0.5 s slide.
  Util::DelayCall(this, 1.f, [] { RunRules::EndWindBack(DataBase::PlayerState()); });
}

void BgManager::Update() {
  PlayerState& state = DataBase::PlayerState();
  if (state.IsLose) return;
  const float step = Speed * Time::DeltaTime();
  tiles_ = gameObject()->Children();  // a copy: tiles added below move next frame
  GameObject* added = nullptr;
  std::optional<float> farEnd;  // of the tiles that stay
  for (GameObject* tile : tiles_) {
    if (tile->IsDestroyed()) continue;
    Vector3 p = tile->LocalPosition();
    p.z -= step;
    tile->SetLocalPosition(p);
    if (p.z > -90.f) {
      farEnd = std::max(farEnd.value_or(p.z), p.z + TileLength / 2);
      continue;
    }
    Destroy(tile);
    RunRules::PassTile(state);
    if (gameObject()->ChildCount() <= 3) added = CreateBg(90.f);
  }
  // The new tile joins the row's far end, which the frame's step has moved below 60: placed at 90 it
  // would leave a gap of that step between the tiles, a light line across the ground.
  if (added && farEnd) added->SetLocalPosition({0, 0, *farEnd + TileLength / 2});
}

}  // namespace kg
