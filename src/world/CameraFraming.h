// CameraFraming: fits the camera rig's placements to the screen's shape. The content's placements are
// made for the 9:16 portrait reference, where the fight from the vessel to where waves appear fills
// the band between the heads-up display and the build panel. A taller phone keeps the reference's
// width of view, so its band is taller: the camera rises and turns down by `tallShift` on the tallest
// phone the game is laid out for (9:19.5), in proportion on the shapes between, so that the same
// fight fills it. A wider screen keeps the reference's height of view and sees more to the sides, so
// from the upright tablet (3:4) on the vessel would shrink to a small share of the width: the camera
// comes down and nearer by `wideShift`, all of it on a tablet held sideways (4:3) and wider, in
// proportion on the shapes between, so that the vessel and the enemies' approach fill the wider view.
// The shapes from 9:16 to 3:4 use the placements as they stand. Runs before the rig in the per-frame
// update, so that the rig glides to the placement of a screen that changed.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "world/CameraController.h"

namespace kg {

class CameraFraming : public Behaviour {
 public:
  static constexpr float kTallest = 9.f / 19.5f;  // width over height of the tallest phone laid out for
  static constexpr float kUpright = 3.f / 4.f;    // the upright tablet, the widest shape framed as 9:16
  static constexpr float kSideways = 4.f / 3.f;   // the tablet held sideways: it and wider get all of wideShift

  Ref<CameraController> rig;
  std::vector<CameraSettings> reference;  // the placements for 9:16
  CameraSettings tallShift;               // added to each of them on the tallest phone
  CameraSettings wideShift;               // added to each of them on a sideways tablet and wider

  // How far toward the tallest phone a screen of `aspect` (width / height) is: 0 at 9:16 or wider, 1
  // at 9:19.5 or taller.
  static float Tallness(float aspect);
  // How far toward the sideways tablet a screen of `aspect` is: 0 at 3:4 or narrower, 1 at 4:3 or wider.
  static float Wideness(float aspect);
  // The rig's placements for the screen as it is now.
  void Apply();
  void Update() override;

 private:
  float applied_ = -1;  // the screen's aspect the rig's placements were fitted to
};

}  // namespace kg
