// The interface's drawing list for one frame, in canvas units (origin top left): rounded panels and
// buttons, bars with a fill amount, radial fills, text and icons from the font atlas, pictures from the
// portraits' texture. It only builds vertices; UiRenderer draws the whole list in one call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "render/Font.h"

namespace kg::render {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top left corner and size
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

struct UiVertex {
  float x, y, u, v;
  uint8_t color[4];
  float localX, localY, halfWidth, halfHeight;  // position inside the shape, from its centre
  float radius, mode, param, unused;
};

enum class TextAlign { Left, Center, Right };

class UiBatch {
 public:
  enum Mode { kShape = 0, kGlyph = 1, kRadial = 2, kPicture = 3 };

  explicit UiBatch(const FontAtlas* font) : font_(font) {}
  void Clear();

  void RoundedRect(Rect r, float radius, Color color);
  // A bar filled from the left to `fill` (0..1) over its background.
  void Bar(Rect r, float fill, Color back, Color front);
  // A pie of `fill` (0..1) of the rounded rectangle, clockwise from the top.
  void RadialFill(Rect r, float radius, float fill, Color color);
  // Text on one line; `at` is the left, middle or right end of its baseline-centred line.
  void Text(std::string_view text, Vector2 at, float size, Color color, TextAlign align = TextAlign::Left,
            float outline = 0.f, Color outlineColor = Color::Black());
  void Icon(std::string_view name, Vector2 center, float size, Color color, float outline = 0.f,
            Color outlineColor = Color::Black());
  float MeasureText(std::string_view text, float size) const;
  // A rectangle of the portraits' texture (`uv`: its top left corner and size), multiplied by `tint`.
  void Picture(Rect r, Rect uv, Color tint);
  bool UsesPictures() const { return usesPictures_; }

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

 private:
  void Shape(Rect r, float radius, Color color, Mode mode, float param);
  void Glyphs(const std::vector<uint32_t>& codepoints, Vector2 pen, float size, Color color, float threshold);
  void Quad(const UiVertex& topLeft, const UiVertex& bottomRight);
  float OutlineThreshold(float outline, float size) const;

  const FontAtlas* font_;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  bool usesPictures_ = false;
};

}  // namespace kg::render
