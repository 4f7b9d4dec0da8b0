// Poses a model from its Animator, for the eye only: a recoil on "Fire", a lunge on "attack", a walk
// bob for enemies and a slow breath for the others. The result is a local offset the renderer applies
// to the model's matrix; the scene's transforms are never touched.
#pragma once

#include <string_view>

#include "render/Matrix.h"

namespace kg {
class Animator;
}

namespace kg::render {

// `now` is game time, so poses freeze while the game is paused; `phase` spreads units apart.
Mat4 PoseOf(const Animator& animator, std::string_view kind, double now, float phase);

}  // namespace kg::render
