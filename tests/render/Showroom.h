// A scene with every model kind, a few particle bursts and health bars, seen from the battle camera,
// and a stand-in interface painted on the canvas: what the render tests look at.
#pragma once

#include "app/Content.h"
#include "platform/engine/Engine.h"
#include "render/UiBatch.h"

namespace kg::test {

// Builds the scene on the current engine, with the camera and ground tiles of the game's content.
// `crowd` adds that many extra enemies.
void BuildShowroom(const Content& content, int crowd = 0);
// A heads-up bar on top and three build buttons below, like the battle's interface.
void PaintShowroomInterface(render::UiBatch& batch);

}  // namespace kg::test
