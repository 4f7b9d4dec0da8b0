// The interface font's measurements and how a label's text is laid out in its rectangle. The numbers
// are read with stb_truetype from the TrueType file that the renderer bakes its atlas from, at the size
// it bakes at, and the renderer places its glyphs by this layout: a headless run therefore knows the
// same line breaks and glyph rectangles that a window draws. Without the font file (no font package
// installed) it says so once in the log and goes on with an estimate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/widgets/Widgets.h"

namespace kg {

class FontMetrics {
 public:
  // The line height the metrics are read at; the renderer's atlas is baked at the same size.
  static constexpr float kReferencePixels = 52.f;

  // A glyph at the reference size, relative to the pen on the baseline (y down): how far it moves the
  // pen, and the box its coverage fills (empty for a space).
  struct Glyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int index = 0;  // in the font file
    bool HasInk() const { return x1 > x0 && y1 > y0; }
  };

  // The characters the interface can draw: printable ASCII, × · … and U+FFFD, which stands in for
  // every other one.
  static const std::vector<uint32_t>& Codepoints();
  // The interface's text font, the file named at build time, read on first use.
  static const FontMetrics& Interface();

  // Reads the font at `path`; if it cannot be read, `Loaded()` is false and the measures are estimates.
  explicit FontMetrics(const std::string& path);
  // The measurements as a file (TextMetricsFile.cpp), every kerning pair included, so that a host can
  // ship them instead of the font file (the browser build does): Baked reads one saved by SaveBaked;
  // one that is missing or damaged is said in Problem() and leaves the estimates.
  struct Baked {};
  FontMetrics(Baked, const std::string& path);
  void SaveBaked(const std::string& path) const;
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;
  bool Loaded() const { return loaded_; }
  const std::string& Problem() const { return problem_; }

  // The glyph drawn for `codepoint`: its own, else U+FFFD's, else '?''s.
  const Glyph& Find(uint32_t codepoint) const;
  // Looked up in the font the first time a pair is asked for, then remembered: text meets few of the
  // pairs, and reading them all would cost the first label more than the whole scene's start.
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return ascent_; }    // at the reference size
  float Descent() const { return descent_; }  // negative
  // The advance of `text` at `size` canvas units.
  float Measure(std::string_view text, float size) const;

 private:
  struct Face;  // the font file as stb_truetype reads it
  static uint64_t PairKey(uint32_t left, uint32_t right) { return (static_cast<uint64_t>(left) << 32) | right; }
  void Estimate();
  void ReadBaked(const std::string& path);
  bool loaded_ = false;
  std::string problem_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unique_ptr<Face> face_;
  mutable std::unordered_map<uint64_t, float> kerning_;  // the pairs asked for so far (one thread)
  float ascent_ = 0, descent_ = 0, scale_ = 0;
};

// Decodes UTF-8; bad bytes come out as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

struct TextLine {
  std::string_view text;
  float x = 0;         // left end of the line
  float middle = 0;    // y of the line's middle, where the renderer centres it
  float baseline = 0;  // y of its baseline
  float width = 0;     // its advance
};

struct TextLayout {
  float size = 0;
  std::vector<TextLine> lines;
  Rect ink;  // what the glyphs cover, canvas units; zero size when nothing is drawn
  // The glyphs stay inside `box` (a quarter unit of slack for rounding).
  bool FitsIn(const Rect& box) const;
};

// How a label of `size` canvas units lays out in `box`: broken at spaces into lines no wider than the
// box (a single longer word keeps its line), lines 1.15 × size apart, the block centred vertically,
// each line aligned as asked.
TextLayout LayOutText(std::string_view text, float size, const Rect& box, TextAlign align,
                      const FontMetrics& font = FontMetrics::Interface());

}  // namespace kg
