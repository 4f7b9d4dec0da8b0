// BgManager: the scrolling ground. The vessel stands still and a short row of 60-unit ground tiles
// (copies of `arts`, children of this object) slides toward the camera along -z; a tile that has
// passed is destroyed and a new one is added at the far end, right after the last (no gap opens
// between them, whatever the frame's step). The template changes every ten tiles and the count of
// passed tiles lives in the player record (`indexArt`), so the scenery continues across runs; after a
// lost game the row winds back in step with the wave counter. Runs in the per-frame update.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class BgManager : public Behaviour {
 public:
  static Ref<BgManager> instance;
  static constexpr float TileLength = 60.f;
  static constexpr float Speed = 3.f;  // units per second of game time

  std::vector<Template> arts;  // tile templates, in the order the scenery cycles through them

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;

  // A tile at local z `posZ`, its template chosen from the tiles passed so far.
  GameObject* CreateBg(float posZ);
  GameObject* CreateBg(float posZ, int idx);
  // The template of the tile that follows `tilesAhead` tiles beyond the passed ones.
  int ArtIndex(int tilesAhead) const;

 private:
  std::vector<GameObject*> tiles_;  // the frame's tiles, kept between frames for its room
};

}  // namespace kg
