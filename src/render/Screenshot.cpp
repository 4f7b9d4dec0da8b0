// Saving the framebuffer as a PNG with stb_image_write (GL rows run bottom up, so the writer flips).
#include <vector>

#include "render/Gl.h"
#include "render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kg::render {

bool SaveScreenshot(const std::string& path, const Viewport& viewport) {
  std::vector<unsigned char> pixels(static_cast<size_t>(viewport.width) * static_cast<size_t>(viewport.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Opaque RGB: the frame is what a player sees, whatever alpha the blending left behind.
  std::vector<unsigned char> rgb(pixels.size() / 4 * 3);
  for (size_t i = 0, j = 0; i < pixels.size(); i += 4, j += 3) {
    rgb[j] = pixels[i];
    rgb[j + 1] = pixels[i + 1];
    rgb[j + 2] = pixels[i + 2];
  }
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), viewport.width, viewport.height, 3, rgb.data(), viewport.width * 3) != 0;
}

}  // namespace kg::render
