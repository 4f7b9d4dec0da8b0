// Draws a UiBatch over the scene in one call: the distance-field font atlas and the shape shader.
#pragma once

#include "render/FrameStats.h"
#include "render/Gl.h"
#include "render/UiBatch.h"

namespace kg::render {

class UiRenderer {
 public:
  explicit UiRenderer(const FontAtlas& font);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // `canvasWidth` x `canvasHeight` canvas units fill the current viewport.
  void Draw(const UiBatch& batch, float canvasWidth, float canvasHeight, FrameStats& stats);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
  GLint uProjection_ = -1;
};

}  // namespace kg::render
