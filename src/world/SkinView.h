// SkinView: shows the selected skin (PlayerState.item) on a hero's model, from its creation on and
// again after every frame's updates, so that a skin bought or granted while heroes stand on the
// vessel shows at once.
#pragma once

#include "core/DataBase.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Presentation.h"

namespace kg {

class SkinView : public Behaviour {
 public:
  static constexpr bool presentationOnly = true;
  Ref<MeshRenderer> model;
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply() { model->variant = DataBase::PlayerState().item; }
};

}  // namespace kg
