/*
 * Sets up an offscreen target for render tests and reads it back. The constructor makes the
 * context current on the calling thread first, since the GL calls after it need one, and then
 * leaves its framebuffer bound. Drawing and ReadPixels both rely on that binding and share the
 * viewport fitted to the requested size.
 */
#include "GlContext.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "render/Gl.h"

namespace kg::test {

GlContext::GlContext(int width, int height) {
  if (!glfwInit()) return;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  // The window's own size doesn't matter: the renderbuffers below take width and height.
  window_ = glfwCreateWindow(64, 64, "render test", nullptr, nullptr);
  if (!window_) return;
  glfwMakeContextCurrent(window_);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  viewport_ = render::FitScreen(width, height);
}

GlContext::~GlContext() {
  // Without a window no GL names were created. Otherwise they are deleted while their context
  // still exists.
  if (!window_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glfwDestroyWindow(window_);
  glfwTerminate();
}

std::vector<uint8_t> GlContext::ReadPixels() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(viewport_.width) * static_cast<size_t>(viewport_.height) * 4);
  // Rows are packed without padding, matching the buffer's width × height × 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport_.x, viewport_.y, viewport_.width, viewport_.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace kg::test
