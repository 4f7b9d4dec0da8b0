// The box each model of the battle's units and pickups fills, in its object's own coordinates (before
// the object's scale), with room for the poses that move it (a step's bob, an attack's lunge). It gives
// the screen rectangles that `dump game` reports for enemies, obstacles and pickups; the renderer's
// models are held to it by tests/render/ModelsTest.cpp.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class GameObject;

struct ModelBox {
  Vector3 min, max;
};

// The box of a model kind ("enemy_walker", "crate", "coin", ...); none for a kind without one.
std::optional<ModelBox> ModelBoxOf(std::string_view kind);

// The canvas rectangle (canvas units, origin top left) that the model on `unit` or below it covers in
// the main camera's view; none without a camera or a model with a box.
std::optional<Rect> ScreenRectOf(const GameObject& unit);

}  // namespace kg
