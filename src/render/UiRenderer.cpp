// The interface shader: rounded rectangles by signed distance, radial fills, distance-field glyphs,
// pictures.
#include "render/UiRenderer.h"

#include <cstddef>

#include "render/Matrix.h"

namespace kg::render {

namespace {

// Attribute locations 0 to 4 must match the indices the constructor sets up. a_params also
// receives the vertex's `unused` float in w, which neither shader reads.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;   // local x, local y, half width, half height
layout(location = 4) in vec4 a_params;  // radius, mode, parameter
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_params;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  v_params = a_params;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// v_params.y carries UiBatch::Mode and is compared exactly, so the vertices of a triangle must
// share one mode or interpolation yields values between. RoundedBox is negative inside and zero on
// the edge: with extent (50, 20) and radius 10, the point (50, 0) gives q = (10, -10) and 10 + 0 -
// 10 = 0, while the centre gives -20. For a radial fill, a point straight right has turn 0.25 and
// one straight left -0.25, which fract lifts to 0.75, so a fill of 0.5 keeps the right half.
const char* kUiFragment = R"(#version 300 es
precision highp float;  // ES 3.0 guarantees it; canvas and world coordinates need it
uniform sampler2D u_atlas;
uniform sampler2D u_pictures;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_params;
out vec4 o_color;
float RoundedBox(vec2 p, vec2 extent, float radius) {
  vec2 q = abs(p) - extent + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  if (v_params.y == 3.0) {
    o_color = texture(u_pictures, v_uv) * v_color;
    return;
  }
  float alpha;
  if (v_params.y == 1.0) {
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d), 1e-4) * 0.75;
    alpha = smoothstep(v_params.z - w, v_params.z + w, d);
  } else {
    float d = RoundedBox(v_shape.xy, v_shape.zw, v_params.x);
    float w = max(fwidth(d), 1e-4) * 0.75;
    alpha = 1.0 - smoothstep(-w, w, d);
    if (v_params.y == 2.0) {  // radial fill, clockwise from the top (canvas y points down)
      float turn = atan(v_shape.x, -v_shape.y) / 6.2831853;
      alpha *= step(fract(turn + 1.0), v_params.z);
    }
  }
  o_color = vec4(v_color.rgb, v_color.a * alpha);
}
)";

}  // namespace

UiRenderer::UiRenderer() : pending_(std::make_unique<PendingProgram>(kUiVertex, kUiFragment, "interface")) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The element buffer binding is stored in the vertex array, so Draw gets ibo_ back by binding
  // vao_ alone; the GL_ARRAY_BUFFER binding is not, so Draw binds vbo_ itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
  glBindVertexArray(0);
}

// Call it once, before the first Draw: it releases pending_, which this method and ProgramDone
// both dereference. Uniform locations exist only in a linked program, so they are looked up here
// and not in the constructor.
void UiRenderer::Finish() {
  program_ = pending_->Finish();
  pending_.reset();
  uProjection_ = glGetUniformLocation(program_, "u_projection");
  uAtlas_ = glGetUniformLocation(program_, "u_atlas");
  uPictures_ = glGetUniformLocation(program_, "u_pictures");
}

void UiRenderer::SetAtlas(const FontAtlas& font) {
  if (!atlas_) glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are one byte per texel with no padding; the default alignment of 4 would misread widths
  // that are not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A blank texture of the full size, then the rows the font gives (a baked atlas leaves most blank).
  constexpr int size = FontAtlas::kAtlasSize;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The row count comes from the data: size * 100 bytes upload 100 rows, starting at row 0.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, static_cast<int>(font.Pixels().size() / size), GL_RED, GL_UNSIGNED_BYTE,
                  font.Pixels().data());
  // The default minifying filter expects mipmaps; with none uploaded, the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// GL ignores zero names, so this also works when SetAtlas or Finish never ran. pictures_ is not
// deleted, as the renderer only borrows it.
UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void UiRenderer::Draw(const UiBatch& batch, float canvasWidth, float canvasHeight, FrameStats& stats) {
  if (batch.Indices().empty()) return;
  glUseProgram(program_);
  Mat4 projection = Mat4::PixelOrtho(canvasWidth, canvasHeight);
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection.m);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(uAtlas_, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pictures_ ? pictures_ : atlas_);  // the sampler is bound either way
  glUniform1i(uPictures_, 1);
  // Leaves unit 0 active, so that later texture binds which don't choose a unit land there.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(UiVertex)),
               batch.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(uint32_t)),
               batch.Indices().data(), GL_STREAM_DRAW);
  // Without the depth test, index order is paint order: later triangles cover earlier ones. It
  // stays off after the call, so whoever needs it must enable it again.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE as its source factor so that an opaque target stays opaque: a layer of 0.5
  // over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.Indices().size()), GL_UNSIGNED_INT, nullptr);
  stats.Count(static_cast<long long>(batch.TriangleCount()), 1);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace kg::render
