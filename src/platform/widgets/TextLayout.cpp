// Reading the font's metrics with stb_truetype (its one implementation in the program: the renderer
// uses it through this library), and laying text out by them.
#include "platform/widgets/TextLayout.h"

#include <algorithm>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/engine/Engine.h"
#include "platform/stores/Files.h"

#ifndef KG_FONT_TEXT
#define KG_FONT_TEXT ""
#endif
#ifndef KG_FONT_METRICS
#define KG_FONT_METRICS ""  // a build that names baked measurements reads them instead of the font file
#endif

namespace kg {

namespace {

constexpr float kLineSpacing = 1.15f;

}  // namespace

const std::vector<uint32_t>& FontMetrics::Codepoints() {
  static const std::vector<uint32_t> codepoints = [] {
    std::vector<uint32_t> out;
    for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (uint32_t c : {0xD7u, 0xB7u, 0x2026u, 0xFFFDu}) out.push_back(c);  // × · … and the replacement mark
    return out;
  }();
  return codepoints;
}

const FontMetrics& FontMetrics::Interface() {
  static const FontMetrics& font = []() -> const FontMetrics& {
    // Chosen at build time, so that a build with baked measurements carries no font reader.
    if constexpr (sizeof(KG_FONT_METRICS) > 1) {
      static const FontMetrics baked(Baked{}, KG_FONT_METRICS);
      return baked;
    } else {
      static const FontMetrics read(KG_FONT_TEXT);
      return read;
    }
  }();
  // Marked as told only once an engine exists to log through, so a call made before that leaves
  // the message for a later one.
  static bool told = false;
  if (!font.Loaded() && !told && Engine::HasCurrent()) {
    told = true;
    Debug::Log("text: " + font.Problem() + "; text is measured by an estimate");
  }
  return font;
}

struct FontMetrics::Face {
  std::string file;  // stb_truetype reads it in place
  stbtt_fontinfo info{};
};

FontMetrics::FontMetrics(const std::string& path) : face_(std::make_unique<Face>()) {
  // The text is moved into the Face before its address is taken. stb_truetype keeps that pointer
  // and reads glyphs through it later, so the string must stay unchanged for as long as the Face
  // lives.
  if (auto text = files::ReadText(path)) face_->file = std::move(*text);
  const auto* file = reinterpret_cast<const unsigned char*>(face_->file.data());
  stbtt_fontinfo& info = face_->info;
  if (face_->file.empty()) {
    problem_ = "the font file \"" + path + "\" cannot be read (is its font package installed?)";
  } else if (!stbtt_InitFont(&info, file, stbtt_GetFontOffsetForIndex(file, 0))) {
    problem_ = "\"" + path + "\" is not a TrueType font";
  }
  if (!problem_.empty()) {
    // Without a face, Kerning answers 0 for pairs it does not know, which suits the estimated
    // glyphs.
    face_.reset();
    Estimate();
    return;
  }
  loaded_ = true;
  // The scale makes ascent minus descent come to 52 pixels. A font with ascent 1900 and descent
  // -500 gets 52 / 2400, about 0.0217, hence an ascent near 41.2 and a descent near -10.8.
  scale_ = stbtt_ScaleForPixelHeight(&info, kReferencePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  for (uint32_t cp : Codepoints()) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph entry. Leaving such characters out of the map lets Find
    // choose a substitute; the space stays for its advance.
    if (index == 0 && cp != ' ') continue;  // not in this font
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    glyphs_[cp] = {static_cast<float>(advance) * scale_,
                   static_cast<float>(x0),
                   static_cast<float>(y0),
                   static_cast<float>(x1),
                   static_cast<float>(y1),
                   index};
  }
}

FontMetrics::FontMetrics(Baked, const std::string& path) { ReadBaked(path); }

// Defined here because the unique_ptr can only delete a Face where that type is complete.
FontMetrics::~FontMetrics() = default;

void FontMetrics::Estimate() {
  const float em = kReferencePixels;
  ascent_ = 0.8f * em;
  descent_ = -0.2f * em;
  // At 52 pixels a letter advances 31.2 and its box runs from 2.6 to 28.6 across and from 36.4
  // above the baseline down to it. A space advances 15.6 and has no ink.
  for (uint32_t cp : Codepoints())
    glyphs_[cp] = cp == ' ' ? Glyph{0.3f * em} : Glyph{0.6f * em, 0.05f * em, -0.7f * em, 0.55f * em, 0};
}

const FontMetrics::Glyph& FontMetrics::Find(uint32_t codepoint) const {
  static const Glyph none;
  for (uint32_t cp : {codepoint, 0xFFFDu, static_cast<uint32_t>('?')})
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  return none;
}

float FontMetrics::Kerning(uint32_t left, uint32_t right) const {
  // The order of the pair matters: the left character fills the upper 32 bits, so "AV" and "VA"
  // are remembered apart.
  const uint64_t pair = PairKey(left, right);
  if (auto known = kerning_.find(pair); known != kerning_.end()) return known->second;
  if (!face_) return 0.f;  // estimates, or baked measurements, which hold every pair that is not 0
  auto a = glyphs_.find(left), b = glyphs_.find(right);
  if (a == glyphs_.end() || b == glyphs_.end()) return 0.f;  // a character the font lacks
  float k = static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, a->second.index, b->second.index)) * scale_;
  kerning_[pair] = k;
  return k;
}

namespace {
// The character of UTF-8 `text` at byte `i` (U+FFFD for a bad byte), and `i` moved past it.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte's top bits give the number of continuation bytes. Zero marks a byte that cannot
  // start a longer sequence, such as a stray continuation byte.
  size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
  bool ok = extra > 0 && i + extra < text.size();
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3 97
  // that is 3, and (3 << 6) | 0x17 gives D7, the × sign.
  uint32_t cp = c & (0x3Fu >> extra);
  for (size_t k = 1; ok && k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    ok = (next & 0xC0) == 0x80;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // A bad sequence moves on by one byte only, so a valid character right after it is not
  // swallowed. E2 80 at the end of the text gives two U+FFFD.
  i += ok ? extra + 1 : 1;
  return ok ? cp : 0xFFFD;
}
}  // namespace

float FontMetrics::Measure(std::string_view text, float size) const {
  // Decoded as it goes: a floating number's text is measured once per hit, and a list of its
  // characters would cost more than their glyphs.
  float width = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    bool first = i == 0;
    uint32_t cp = NextCodepoint(text, i);
    // Kerning belongs between two characters, so the first one adds none.
    if (!first) width += Kerning(previous, cp);
    width += Find(cp).advance;
    previous = cp;
  }
  return width * size / kReferencePixels;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) out.push_back(NextCodepoint(text, i));
  return out;
}

// ---- Layout --------------------------------------------------------------------------------------

namespace {

// Breaks `text` at spaces into lines no wider than `width`; a single word longer than that keeps its line.
std::vector<std::string_view> WrapLines(const FontMetrics& font, std::string_view text, float size, float width) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.size();
    // The whole rest is measured first, so a text that fits, or the last line, needs no search for
    // spaces.
    if (font.Measure(text.substr(start), size) > width) {
      size_t fit = std::string_view::npos;
      for (size_t space = text.find(' ', start); space != std::string_view::npos; space = text.find(' ', space + 1)) {
        if (font.Measure(text.substr(start, space - start), size) > width) break;
        // The last space that still fits wins. If "ab cd" fits but "ab cd ef" does not, the break
        // falls at byte 5, the line is "ab cd" and the next starts at byte 6.
        fit = space;
      }
      if (fit != std::string_view::npos) end = fit;
    }
    lines.push_back(text.substr(start, end - start));
    // Steps over the one space the line broke at, which belongs to neither line.
    start = end < text.size() ? end + 1 : end;
  }
  return lines;
}

// Widens `ink` to take the glyphs of `line` at `scale`.
void AddInk(const FontMetrics& font, const TextLine& line, float scale, bool& any, Rect& ink) {
  std::vector<uint32_t> cps = DecodeUtf8(line.text);
  // The pen moves by the same advances and kerning that Measure adds up, so ink and line width
  // agree; change both together.
  float pen = line.x;
  for (size_t i = 0; i < cps.size(); ++i) {
    const FontMetrics::Glyph& g = font.Find(cps[i]);
    if (g.HasInk()) {
      float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
      float y0 = line.baseline + g.y0 * scale, y1 = line.baseline + g.y1 * scale;
      // The first inked glyph sets the rectangle outright. Merging it with the initial zero
      // rectangle would stretch the ink to the canvas origin.
      if (!any) {
        ink = {x0, y0, x1 - x0, y1 - y0};
        any = true;
      } else {
        // Right and bottom are taken before x and y change, since both are derived from the old
        // origin. Ink from 10 to 15 joined with a glyph from 16 to 20 becomes x 10, width 10.
        float right = std::max(ink.x + ink.width, x1), bottom = std::max(ink.y + ink.height, y1);
        ink.x = std::min(ink.x, x0);
        ink.y = std::min(ink.y, y0);
        ink.width = right - ink.x;
        ink.height = bottom - ink.y;
      }
    }
    pen += g.advance * scale;
    if (i + 1 < cps.size()) pen += font.Kerning(cps[i], cps[i + 1]) * scale;
  }
}

}  // namespace

bool TextLayout::FitsIn(const Rect& box) const {
  constexpr float slack = 0.25f;
  // Text that draws nothing fits any box, wherever its zero rectangle lies.
  if (ink.width <= 0 || ink.height <= 0) return true;
  return ink.x >= box.x - slack && ink.y >= box.y - slack && ink.x + ink.width <= box.x + box.width + slack &&
         ink.y + ink.height <= box.y + box.height + slack;
}

TextLayout LayOutText(std::string_view text, float size, const Rect& box, TextAlign align, const FontMetrics& font) {
  TextLayout layout;
  layout.size = size;
  // Also guarantees at least one line below, so that lines.size() - 1 cannot wrap around.
  if (text.empty()) return layout;
  const float scale = size / FontMetrics::kReferencePixels;
  // The distance from a line's middle down to its baseline, which centres the span from ascent to
  // descent. With the estimates at size 26 it is (41.6 - 10.4) / 2 * 0.5 = 7.8.
  const float toBaseline = (font.Ascent() + font.Descent()) * 0.5f * scale;
  std::vector<std::string_view> lines = WrapLines(font, text, size, box.width);
  const float lineHeight = size * kLineSpacing;
  // The middle of the first line. Three lines of size 20 are 23 apart, so they sit at the box's
  // centre -23, 0 and +23.
  float middle = box.y + box.height / 2 - lineHeight * static_cast<float>(lines.size() - 1) / 2;
  bool any = false;
  for (std::string_view part : lines) {
    // The line's text is a view into the caller's string, which must outlive the layout.
    TextLine line{part, box.x, middle, middle + toBaseline, font.Measure(part, size)};
    // A line wider than the box sticks out equally on both sides: 120 in a box of 100 starts 10
    // left of it. Aligned right, it would start 20 left.
    if (align == TextAlign::Center) line.x = box.x + (box.width - line.width) / 2;
    if (align == TextAlign::Right) line.x = box.x + box.width - line.width;
    AddInk(font, line, scale, any, layout.ink);
    layout.lines.push_back(line);
    middle += lineHeight;
  }
  return layout;
}

}  // namespace kg
