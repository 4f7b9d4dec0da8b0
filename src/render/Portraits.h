// The heroes as the shop shows its skins: each of the eleven skins worn by the same hero model, seen
// from the front a little turned, rendered once into a texture the interface draws from (the first
// frame that shows a skin's picture renders them all). The cells are laid out in a grid; `Cell` says
// where a skin's is, in texture coordinates, for any caller.
#pragma once

#include "render/Gl.h"
#include "render/UiBatch.h"

namespace kg::render {

class SceneRenderer;

class Portraits {
 public:
  static constexpr int kSkins = 11, kColumns = 4, kRows = 3, kCellPixels = 256;
  static_assert(kColumns * kRows >= kSkins);

  Portraits() = default;
  ~Portraits();
  Portraits(const Portraits&) = delete;
  Portraits& operator=(const Portraits&) = delete;

  // Renders the portraits with the scene's models and lighting, the first time only; the framebuffer,
  // viewport and scissor in use are left as they were.
  void Ensure(SceneRenderer& scene);
  GLuint Texture() const { return texture_; }

  // Skin `variant`'s cell, in texture coordinates: x, y its top left corner, then its size (the height
  // negative, since the texture's rows run upward).
  static Rect Cell(int variant);

 private:
  GLuint texture_ = 0, framebuffer_ = 0, depth_ = 0;
};

}  // namespace kg::render
