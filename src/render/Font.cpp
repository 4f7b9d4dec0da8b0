// Baking the font atlas: stb_truetype rasterises each glyph, its distance field is made from that
// coverage, and the glyphs are packed on shelves.
#include "render/Font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <stdexcept>

#include "platform/stores/Files.h"
#include "render/DistanceField.h"

namespace kg::render {

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  auto text = files::ReadText(path);
  if (!text) throw std::runtime_error("font file " + path + " cannot be read (is its font package installed?)");
  return {text->begin(), text->end()};
}

struct IconName {
  std::string_view name;
  uint32_t codepoint;  // Material Icons
};

// Load bakes each entry and Icon searches the same table, so a new icon needs only a row here and
// a glyph in the icon font.
constexpr IconName kIcons[] = {
    {"coin", 0xe263},
    {"diamond", 0xead5},
    {"heart", 0xe87d},
    {"shield", 0xe9e0},
    {"bolt", 0xea0b},
    {"gear", 0xe8b8},
    {"pause", 0xe034},
    {"speed", 0xe01f},
    {"play", 0xe037},
    {"lock", 0xe897},
    {"plus", 0xe145},
    {"merge", 0xe252},
    {"close", 0xe5cd},
    {"star", 0xe838},
    {"person", 0xe7fd},
    {"shop", 0xe8cc},
    {"refresh", 0xe5d5},
    {"toggle_on", 0xe9f6},
    {"toggle_off", 0xe9f5},
    {"hit", 0xe3e4},
    {"range", 0xe1b3},
    {"heal", 0xe3f3},
    {"hand", 0xe913},
    // The bonus cards' own: a kind each.
    {"flame", 0xef55},
    {"gauge", 0xe9e4},
    {"radar", 0xf04e},
    {"rising", 0xe8e5},
    {"wallet", 0xe850},
    {"unlock", 0xe898},
};

// The left codepoint fills the high 32 bits, so the order of a pair matters: 'A' then 'V' gives
// 0x0000004100000056, 'V' then 'A' another key.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

}  // namespace

uint32_t FontAtlas::Icon(std::string_view name) {
  for (const IconName& icon : kIcons)
    if (icon.name == name) return icon.codepoint;
  return 0;
}

void FontAtlas::Load(const std::string& textFontPath, const std::string& iconFontPath) {
  pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.clear();
  kerning_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // The text font has to come first: it sets ascent_ and descent_, which the icon bake reads to
  // centre its glyphs. Both bakes go on filling the same shelves.
  Bake(ReadFile(textFontPath), FontMetrics::Codepoints(), kBakePixels, true);
  std::vector<uint32_t> icons;
  for (const IconName& icon : kIcons) icons.push_back(icon.codepoint);
  Bake(ReadFile(iconFontPath), icons, kBakePixels * 1.15f, false);
}

// Adds one font's glyphs to the shared atlas. Metrics and quads are stored in bake-size pixels,
// bitmaps at the smaller atlas scale. stb_truetype keeps a pointer into `file`, so the bytes must
// outlive every call on `info`.
void FontAtlas::Bake(const std::vector<unsigned char>& file, const std::vector<uint32_t>& codepoints, float pixelHeight,
                     bool isText) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
    throw std::runtime_error("a font file is not a TrueType font");
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  if (isText) {
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
  }
  // Glyphs are rasterised at the atlas's scale; their quads and the distances' steps stay in pixels at
  // the bake size.
  const float atlasScale = isText ? kTextAtlasScale : kIconAtlasScale;
  const float raster = scale * atlasScale;
  // Rounded up so that the whole reach of the field fits: text needs 6 × 0.6 = 3.6 atlas pixels
  // and gets 4, icons need 4.8 and get 5.
  const int pad = static_cast<int>(std::ceil(kPadding * atlasScale));
  // The value falls from 128 on the outline to 0 at the full reach, about 35.6 per atlas pixel for
  // text and 26.7 for icons.
  const float onEdge = 128.f, perPixel = onEdge / (kPadding * atlasScale);
  for (uint32_t cp : codepoints) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph box. The space is let through regardless, so that it
    // gets an entry.
    if (index == 0 && cp != ' ') continue;  // not in this font
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    // Zeroed, so a glyph without a bitmap, such as the space, keeps an empty quad and only moves
    // the pen.
    Glyph g{};
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, raster, raster, &x0, &y0, &x1, &y1);
    if (x1 > x0 && y1 > y0) {
      // Coverage with room for the field around it, then its distance field.
      const int w = x1 - x0 + 2 * pad, h = y1 - y0 + 2 * pad;
      const int xoff = x0 - pad, yoff = y0 - pad;
      std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      // Drawn pad rows down and pad columns in, with the padded width as stride, which leaves an
      // empty border on all sides.
      stbtt_MakeGlyphBitmap(&info, coverage.data() + static_cast<ptrdiff_t>(pad) * w + pad, x1 - x0, y1 - y0, w, raster,
                            raster, index);
      std::vector<unsigned char> sdf = DistanceField(coverage, w, h, onEdge, perPixel);
      // Glyphs are kept one blank pixel apart, so filtered sampling does not pick up a neighbour.
      // At shelfX_ 1000 a glyph 30 wide needs 1031 of 1024 pixels, so it opens a new shelf below
      // the tallest glyph of the current one.
      if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
      }
      // Checked before the copy, which would otherwise write past the end of pixels_.
      if (shelfY_ + h > kAtlasSize) throw std::runtime_error("the font atlas is full");
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels_[static_cast<size_t>(shelfY_ + y) * kAtlasSize + static_cast<size_t>(shelfX_ + x)] =
              sdf[static_cast<size_t>(y * w + x)];
      const float atlas = static_cast<float>(kAtlasSize);
      g.u0 = static_cast<float>(shelfX_) / atlas;
      g.v0 = static_cast<float>(shelfY_) / atlas;
      g.u1 = static_cast<float>(shelfX_ + w) / atlas;
      g.v1 = static_cast<float>(shelfY_ + h) / atlas;
      // Dividing by the atlas scale returns to bake-size pixels: a text offset of -3 becomes -5.
      // The quad covers the padding too, so the field outside the outline is drawn as well.
      g.x0 = static_cast<float>(xoff) / atlasScale;
      g.y0 = static_cast<float>(yoff) / atlasScale;
      g.x1 = static_cast<float>(xoff + w) / atlasScale;
      g.y1 = static_cast<float>(yoff + h) / atlasScale;
      if (!isText) {  // icons sit centred on the text's middle line, whatever the icon font's metrics
        // With y down, ascent 30 and descent -10 put the text's middle at -10. An icon from -36 to
        // 0 has its middle at -18, so it shifts by 8 to span -28 to 8.
        float shift = -(ascent_ + descent_) * 0.5f - (g.y0 + g.y1) * 0.5f;
        g.y0 += shift;
        g.y1 += shift;
      }
      shelfX_ += w + 1;
      shelfHeight_ = std::max(shelfHeight_, h);
    }
    glyphs_[cp] = g;
  }
  // Kerning is kept for text pairs only; Kerning gives 0 for the rest.
  if (!isText) return;
  for (uint32_t a : codepoints)
    for (uint32_t b : codepoints) {
      int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
      // Zero pairs are left out, as a lookup that finds nothing already means 0.
      if (k != 0) kerning_[PairKey(a, b)] = static_cast<float>(k) * scale;
    }
}

// Falls back to U+FFFD, then to '?', and gives null only when neither was baked. The pointer is
// into glyphs_, so loading an atlas again invalidates it.
const Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find(0xFFFD);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  auto it = kerning_.find(PairKey(left, right));
  return it == kerning_.end() ? 0.f : it->second;
}

}  // namespace kg::render
