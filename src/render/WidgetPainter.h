// Draws the widget tree onto the interface batch: every active Canvas in sorting order, each object's
// Image, Slider and Text in tree order (children over their parent), faded by CanvasGroup alpha.
// Pictures are drawn in code by name: panels and banners are rounded cards, buttons raised rounded
// faces, bars pills, icon_* glyphs of the icon font, the switches a track with its knob, the speed
// pictures their texts, skin_N the hero wearing the skin (render/Portraits); an empty name is a plain
// rectangle of the image's colour, an unknown icon_* name a star, any other unknown name a rounded
// card of the image's colour.
#pragma once

#include <string_view>

#include "render/UiBatch.h"

namespace kg::render {

void PaintWidgets(UiBatch& batch);
// Whether `sprite` names a picture of the book (a skin_N among them), rather than a fallback.
bool KnowsPicture(std::string_view sprite);

}  // namespace kg::render
