// The interface's font atlas: the text font's printable Latin glyphs and the icon font's game icons,
// baked once by stb_truetype into one single-channel texture of signed distances, so text stays sharp
// at every size and can be outlined. Fonts come from the system's font packages (see CMakeLists.txt).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/widgets/TextLayout.h"

namespace kg::render {

struct Glyph {
  float u0, v0, u1, v1;  // atlas coordinates, 0..1
  float x0, y0, x1, y1;  // quad corners at the bake size, relative to the pen on the baseline (y down)
  float advance;
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 1024;
  // The line height the glyphs are baked at: the size the interface's text metrics are read at.
  static constexpr float kBakePixels = FontMetrics::kReferencePixels;
  static constexpr int kPadding = 6;  // distance field reach, in pixels at the bake size
  // Atlas pixels per pixel at the bake size: a distance field keeps its edges when drawn larger than
  // it was baked, and a smaller atlas is a smaller download and texture. Icons are drawn larger and
  // have small holes, which close at the text's scale.
  static constexpr float kTextAtlasScale = 0.6f;
  static constexpr float kIconAtlasScale = 0.8f;

  // Loads and bakes; throws std::runtime_error naming the file that cannot be read.
  void Load(const std::string& textFontPath, const std::string& iconFontPath);

  // A baked atlas as a file (FontFile.cpp), so that a host can ship it instead of the fonts and skip
  // the baking (the browser build does). Save keeps the top `bits` of each distance (fewer compress
  // better); LoadBaked throws std::runtime_error for a file that is missing or not an atlas of this build.
  void Save(const std::string& path, int bits = 8) const;
  void LoadBaked(const std::string& path);

  const Glyph* Find(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return ascent_; }    // at the bake size
  float Descent() const { return descent_; }  // negative
  // The atlas's rows from the top, kAtlasSize pixels each: all of them when baked here, only those that
  // hold glyphs when loaded baked (the rest are blank).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // The icon's codepoint by its game name (coin, diamond, heart, shield, bolt, gear, pause, speed,
  // play, lock, plus, merge, close, star, person, shop, refresh, toggle_on, toggle_off, hit), or 0.
  static uint32_t Icon(std::string_view name);

 private:
  void Bake(const std::vector<unsigned char>& file, const std::vector<uint32_t>& codepoints, float pixelHeight,
            bool isText);

  std::vector<uint8_t> pixels_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
  float ascent_ = 0, descent_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace kg::render
