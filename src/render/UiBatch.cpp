// Building the interface's vertices: shapes carry their own coordinates so the shader can round
// corners and smooth edges at any scale; glyphs sample the distance-field atlas.
#include "render/UiBatch.h"

namespace kg::render {

namespace {

void SetColor(UiVertex& v, Color c) {
  // Clamped before scaling, so a value outside 0 to 1 cannot wrap round in the byte; 0.5 becomes
  // 128.
  auto ch = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
  v.color[0] = ch(c.r);
  v.color[1] = ch(c.g);
  v.color[2] = ch(c.b);
  v.color[3] = ch(c.a);
}

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  // Set again only by a Picture that is really drawn.
  usesPictures_ = false;
}

void UiBatch::Quad(const UiVertex& tl, const UiVertex& br) {
  // Indices count from the vertices already there: the second quad has base 4 and adds 4, 5, 6 and
  // 4, 6, 7.
  auto base = static_cast<uint32_t>(vertices_.size());
  // The other two corners copy the top left one and then take x or y values from the bottom right,
  // so colour, mode and the rest must be equal in both arguments.
  UiVertex tr = tl, bl = tl;
  tr.x = br.x, tr.u = br.u, tr.localX = br.localX;
  bl.y = br.y, bl.v = br.v, bl.localY = br.localY;
  vertices_.insert(vertices_.end(), {tl, tr, br, bl});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::Shape(Rect r, float radius, Color color, Mode mode, float param) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  float hw = r.width / 2, hh = r.height / 2;
  UiVertex tl{};
  SetColor(tl, color);
  tl.x = r.x - 1, tl.y = r.y - 1;  // a pixel of margin for the smoothed edge
  // Measured from the centre, with the margin included: a shape 100 wide runs from -51 to 51 while
  // halfWidth stays 50, so the true edge lies inside the quad.
  tl.localX = -hw - 1, tl.localY = -hh - 1;
  tl.halfWidth = hw, tl.halfHeight = hh;
  // A corner cannot be rounder than half the shorter side: radius 30 on a 100 by 20 box becomes
  // 10.
  tl.radius = std::min(radius, std::min(hw, hh));
  tl.mode = static_cast<float>(mode);
  tl.param = param;
  UiVertex br = tl;
  br.x = r.x + r.width + 1, br.y = r.y + r.height + 1;
  br.localX = hw + 1, br.localY = hh + 1;
  Quad(tl, br);
}

void UiBatch::RoundedRect(Rect r, float radius, Color color) { Shape(r, radius, color, kShape, 0); }

void UiBatch::Picture(Rect r, Rect uv, Color tint) {
  if (r.width <= 0 || r.height <= 0 || tint.a <= 0) return;
  usesPictures_ = true;
  UiVertex tl{};
  SetColor(tl, tint);
  tl.mode = kPicture;
  tl.x = r.x, tl.y = r.y, tl.u = uv.x, tl.v = uv.y;
  UiVertex br = tl;
  br.x = r.x + r.width, br.y = r.y + r.height, br.u = uv.x + uv.width, br.v = uv.y + uv.height;
  Quad(tl, br);
}

void UiBatch::Bar(Rect r, float fill, Color back, Color front) {
  RoundedRect(r, r.height / 2, back);
  // At least 2 pixels: a height of 20 gives 3, a height of 10 gives 2 rather than 1.5.
  float inset = std::max(2.f, r.height * 0.15f);
  // Only the space inside the insets is filled: 100 by 20 at half fill gives 94 * 0.5 = 47. At
  // fill 0 the width is 0 and Shape draws nothing.
  Rect inner{r.x + inset, r.y + inset, (r.width - 2 * inset) * std::clamp(fill, 0.f, 1.f), r.height - 2 * inset};
  RoundedRect(inner, inner.height / 2, front);
}

void UiBatch::RadialFill(Rect r, float radius, float fill, Color color) {
  if (fill <= 0) return;
  Shape(r, radius, color, kRadial, std::clamp(fill, 0.f, 1.f));
}

float UiBatch::MeasureText(std::string_view text, float size) const {
  if (!font_) return 0;
  float scale = size / FontAtlas::kBakePixels, width = 0;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  for (size_t i = 0; i < cps.size(); ++i) {
    // A character without a glyph adds no advance, just as Glyphs leaves the pen in place, so the
    // measured width agrees with what is drawn.
    if (const Glyph* g = font_->Find(cps[i])) width += g->advance;
    if (i + 1 < cps.size()) width += font_->Kerning(cps[i], cps[i + 1]);
  }
  return width * scale;
}

float UiBatch::OutlineThreshold(float outline, float size) const {
  // One pixel at the bake size moves the stored distance by (128 / padding) / 255.
  float bakePixels = outline * FontAtlas::kBakePixels / size;
  // A lower threshold takes in more of the distance field and so a fatter glyph. The width is
  // first turned into bake pixels: 2 pixels at half the bake size count as 4.
  return 0.5f - bakePixels * (128.f / FontAtlas::kPadding) / 255.f;
}

void UiBatch::Glyphs(const std::vector<uint32_t>& cps, Vector2 pen, float size, Color color, float threshold) {
  float scale = size / FontAtlas::kBakePixels;
  for (size_t i = 0; i < cps.size(); ++i) {
    const Glyph* g = font_->Find(cps[i]);
    if (!g) continue;
    // Blank glyphs such as a space get no quad but still move the pen.
    if (g->u1 > g->u0) {
      UiVertex tl{};
      SetColor(tl, color);
      tl.mode = kGlyph;
      tl.param = threshold;
      tl.x = pen.x + g->x0 * scale, tl.y = pen.y + g->y0 * scale, tl.u = g->u0, tl.v = g->v0;
      UiVertex br = tl;
      br.x = pen.x + g->x1 * scale, br.y = pen.y + g->y1 * scale, br.u = g->u1, br.v = g->v1;
      Quad(tl, br);
    }
    pen.x += g->advance * scale;
    if (i + 1 < cps.size()) pen.x += font_->Kerning(cps[i], cps[i + 1]) * scale;
  }
}

void UiBatch::Text(std::string_view text, Vector2 at, float size, Color color, TextAlign align, float outline,
                   Color outlineColor) {
  if (!font_ || text.empty()) return;
  float width = MeasureText(text, size);
  float scale = size / FontAtlas::kBakePixels;
  Vector2 pen{at.x, at.y + (font_->Ascent() + font_->Descent()) * 0.5f * scale};  // `at.y` is the line's middle
  if (align == TextAlign::Center) pen.x -= width / 2;
  if (align == TextAlign::Right) pen.x -= width;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  // Drawn first, so the text proper covers the middle of the fatter copy and only the rim shows.
  if (outline > 0) Glyphs(cps, pen, size, outlineColor, OutlineThreshold(outline, size));
  // 0.5 is the glyph's own edge in the field, the value OutlineThreshold counts down from.
  Glyphs(cps, pen, size, color, 0.5f);
}

void UiBatch::Icon(std::string_view name, Vector2 center, float size, Color color, float outline, Color outlineColor) {
  uint32_t cp = FontAtlas::Icon(name);
  // An unknown name gives code point 0 and draws nothing.
  if (!font_ || cp == 0) return;
  const Glyph* g = font_->Find(cp);
  if (!g) return;
  float scale = size / FontAtlas::kBakePixels;
  // Centred by its advance, not by its visible box.
  Vector2 pen{center.x - g->advance * scale / 2, center.y + (font_->Ascent() + font_->Descent()) * 0.5f * scale};
  if (outline > 0) Glyphs({cp}, pen, size, outlineColor, OutlineThreshold(outline, size));
  Glyphs({cp}, pen, size, color, 0.5f);
}

}  // namespace kg::render
