/*
 * Draws every skin of one hero model into a single mipmapped texture, one square cell each, and
 * tells callers where a cell lies. The first Ensure creates the GL objects and fills them; later
 * calls return at once. Ensure and Cell use the same column and row arithmetic, so a change to the
 * layout must be made in both. Ensure and the destructor need the GL context current.
 */
#include "render/Portraits.h"

#include <algorithm>

#include "render/Matrix.h"
#include "render/SceneRenderer.h"

namespace kg::render {

namespace {

constexpr int kWidth = Portraits::kColumns * Portraits::kCellPixels;
constexpr int kHeight = Portraits::kRows * Portraits::kCellPixels;
// The hero in the middle of its level range, so that its helmet, pads and pack show the skin's three
// colours; its visor, plume or crown are on its head whatever the level.
constexpr const char* kModel = "hero2";

}  // namespace

// GL ignores the name 0, so an object whose Ensure never ran is destroyed without harm.
Portraits::~Portraits() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &texture_);
}

// Variant 5 is column 1, row 1: x 0.25, y 2/3, width 0.25, height -1/3. Values out of range take
// the nearest skin, so -1 gives skin 0.
Rect Portraits::Cell(int variant) {
  int v = std::clamp(variant, 0, kSkins - 1), column = v % kColumns, row = v / kColumns;
  float w = 1.f / kColumns, h = 1.f / kRows;
  return {static_cast<float>(column) * w, static_cast<float>(row + 1) * h, w, -h};
}

void Portraits::Ensure(SceneRenderer& scene) {
  // The texture name doubles as the "already rendered" flag.
  if (texture_) return;
  GLint previousFramebuffer = 0, previousViewport[4] = {}, previousScissor[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, previousViewport);
  glGetIntegerv(GL_SCISSOR_BOX, previousScissor);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);

  // glClear obeys the scissor box, so a box left on by the caller would leave part of the texture
  // uncleared. Alpha 0 keeps the surroundings of each hero transparent.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // From the front, a little above and turned, framing the hero from its feet to over its plume.
  CameraView eye;
  eye.position = {0, 1.25f, -6.2f};
  eye.rotation = Quaternion::Euler({3, 0, 0});
  eye.fieldOfView = 25;
  // A half turn brings the hero round to face the camera, which looks along +z; the other 18
  // degrees turn it aside.
  const Mat4 placement = Mat4::Place({0, 0, 0}, Quaternion::Euler({0, 198, 0}), Vector3::One());
  glEnable(GL_SCISSOR_TEST);
  for (int v = 0; v < kSkins; ++v) {
    int x = (v % kColumns) * kCellPixels, y = (v / kColumns) * kCellPixels;
    glViewport(x, y, kCellPixels, kCellPixels);
    // The viewport alone does not confine a clear; the scissor keeps each draw out of the
    // neighbouring cells.
    glScissor(x, y, kCellPixels, kCellPixels);
    scene.DrawModel(kModel, v, placement, eye, 1.f);
  }
  glDisable(GL_SCISSOR_TEST);
  // Mipmaps are built from the bound texture, so it is bound again whatever DrawModel left there,
  // and only after all cells are drawn, since the smaller levels copy them.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glGenerateMipmap(GL_TEXTURE_2D);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  glScissor(previousScissor[0], previousScissor[1], previousScissor[2], previousScissor[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace kg::render
