// Draws a UiBatch over the scene in one call: the distance-field font atlas, the portraits' texture and
// the shape shader.
#pragma once

#include <memory>

#include "render/FrameStats.h"
#include "render/Gl.h"
#include "render/UiBatch.h"

namespace kg::render {

class UiRenderer {
 public:
  // Starts its program building and makes its buffers; SetAtlas and Finish complete it.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Uploads the font's atlas.
  void SetAtlas(const FontAtlas& font);
  // The texture pictures are drawn from (the skins' portraits); 0 while there is none.
  void SetPictures(GLuint texture) { pictures_ = texture; }
  bool ProgramDone() const { return pending_->Done(); }
  // Waits for the program; throws std::runtime_error when it did not build.
  void Finish();

  // `canvasWidth` x `canvasHeight` canvas units fill the current viewport.
  void Draw(const UiBatch& batch, float canvasWidth, float canvasHeight, FrameStats& stats);

 private:
  std::unique_ptr<PendingProgram> pending_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0, pictures_ = 0;
  GLint uProjection_ = -1, uAtlas_ = -1, uPictures_ = -1;
};

}  // namespace kg::render
