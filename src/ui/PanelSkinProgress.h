// PanelSkinProgress: shows the progress toward a free skin as a shrinking cover and a percentage, and
// grants the next skin when the player confirms at 100 % or more. Shown by UiScript.ShowProgressSkin.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class PanelSkinProgress : public Behaviour {
 public:
  Ref<Image> imageProgress;  // the cover: full at 0 %, gone at 100 %
  Ref<Text> textProgress;

  void OnEnable() override;
  void Init(int progress);
  void OnOk();
};

}  // namespace kg
