// The interface font's measurements as a file (FontMetrics::SaveBaked, and ReadBaked for the Baked
// constructor), in the packed form of platform/data/Packed.h: "KGTM", the ascent and descent, each
// glyph with its codepoint, then every kerning pair that is not 0. Baked at build time from the font
// file by the same reading as a native start, so the two measure alike.
#include "platform/data/Packed.h"
#include "platform/stores/Files.h"
#include "platform/widgets/TextLayout.h"

namespace kg {

namespace {

constexpr std::string_view kMagic = "KGTM";

}  // namespace

void FontMetrics::SaveBaked(const std::string& path) const {
  std::string out(kMagic);
  packed::Write(out, ascent_);
  packed::Write(out, descent_);
  packed::Write(out, static_cast<uint32_t>(glyphs_.size()));
  for (const auto& [codepoint, g] : glyphs_) {
    packed::Write(out, codepoint);
    for (float value : {g.advance, g.x0, g.y0, g.x1, g.y1}) packed::Write(out, value);
  }
  std::vector<std::pair<uint64_t, float>> pairs;
  for (const auto& [a, ga] : glyphs_)
    for (const auto& [b, gb] : glyphs_)
      if (float k = Kerning(a, b); k != 0) pairs.emplace_back(PairKey(a, b), k);
  packed::Write(out, static_cast<uint32_t>(pairs.size()));
  for (const auto& [pair, k] : pairs) {
    packed::Write(out, pair);
    packed::Write(out, k);
  }
  files::WriteAtomic(path, out);
}

void FontMetrics::ReadBaked(const std::string& path) {
  try {
    auto bytes = files::ReadText(path);
    if (!bytes) throw packed::PackedError("missing");
    packed::Reader in(*bytes);
    if (in.Take(kMagic.size()) != kMagic) throw packed::PackedError("not the font's measurements");
    packed::Read(in, ascent_);
    packed::Read(in, descent_);
    for (size_t n = in.Count(sizeof(uint32_t) + 5 * sizeof(float)); n > 0; --n) {
      uint32_t codepoint = 0;
      Glyph g;
      packed::Read(in, codepoint);
      for (float* value : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1}) packed::Read(in, *value);
      glyphs_[codepoint] = g;
    }
    for (size_t n = in.Count(sizeof(uint64_t) + sizeof(float)); n > 0; --n) {
      uint64_t pair = 0;
      packed::Read(in, pair);
      packed::Read(in, kerning_[pair]);
    }
    if (!in.AtEnd()) throw packed::PackedError("bytes left over");
    loaded_ = true;
  } catch (const std::exception& e) {
    problem_ = "the font's measurements \"" + path + "\" cannot be read (" + e.what() + ")";
    glyphs_.clear();
    kerning_.clear();
    Estimate();
  }
}

}  // namespace kg
