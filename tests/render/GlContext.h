// An OpenGL ES 3 context for render tests: a hidden GLFW window and an offscreen framebuffer of the
// portrait size the tests read back. Tests run under a virtual display (see CMakeLists.txt).
#pragma once

#include <cstdint>
#include <vector>

#include "render/Renderer.h"

struct GLFWwindow;

namespace kg::test {

class GlContext {
 public:
  GlContext(int width, int height);
  ~GlContext();
  bool Ok() const { return window_ != nullptr; }
  const render::Viewport& Viewport() const { return viewport_; }
  std::vector<uint8_t> ReadPixels() const;  // RGBA, bottom row first

 private:
  GLFWwindow* window_ = nullptr;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  render::Viewport viewport_;
};

}  // namespace kg::test
