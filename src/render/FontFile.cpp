// The baked font atlas as a file: "KGFA", a version, the atlas width and the rows in use, the text's
// ascent and descent, the glyphs, the kerning pairs, then the pixels of the rows in use (the rest of
// the atlas is empty). Numbers are little-endian, as on every machine the game runs on.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/stores/Files.h"
#include "render/Font.h"

namespace kg::render {

namespace {

constexpr char kMagic[4] = {'K', 'G', 'F', 'A'};
constexpr uint32_t kVersion = 1;

template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

class Reader {
 public:
  Reader(const std::string& text, const std::string& path) : text_(text), path_(path) {}
  template <class T>
  T Get() {
    T value;
    Need(sizeof value);
    std::memcpy(&value, text_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  const char* Bytes(size_t n) {
    Need(n);
    at_ += n;
    return text_.data() + at_ - n;
  }
  void Need(size_t n) const {
    if (text_.size() - at_ < n) throw std::runtime_error("font atlas " + path_ + " is cut short");
  }

 private:
  const std::string& text_;
  const std::string& path_;
  size_t at_ = 0;
};

}  // namespace

void FontAtlas::Save(const std::string& path, int bits) const {
  size_t rows = 0;
  for (size_t i = 0; i < pixels_.size(); ++i)
    if (pixels_[i]) rows = i / kAtlasSize + 1;
  std::string out(kMagic, sizeof kMagic);
  Put(out, kVersion);
  Put(out, static_cast<uint32_t>(kAtlasSize));
  Put(out, static_cast<uint32_t>(rows));
  Put(out, ascent_);
  Put(out, descent_);
  Put(out, static_cast<uint32_t>(glyphs_.size()));
  for (const auto& [codepoint, g] : glyphs_) {
    Put(out, codepoint);
    Put(out, g);
  }
  Put(out, static_cast<uint32_t>(kerning_.size()));
  for (const auto& [pair, value] : kerning_) {
    Put(out, pair);
    Put(out, value);
  }
  // Each distance goes to the middle of its step; empty stays empty.
  const int drop = 8 - std::clamp(bits, 1, 8);
  for (size_t i = 0; i < rows * kAtlasSize; ++i) {
    int p = pixels_[i];
    out += static_cast<char>(p == 0 || drop == 0 ? p : ((p >> drop) << drop) | (1 << (drop - 1)));
  }
  files::WriteAtomic(path, out);
}

void FontAtlas::LoadBaked(const std::string& path) {
  auto text = files::ReadText(path);
  if (!text) throw std::runtime_error("font atlas " + path + " cannot be read");
  Reader in(*text, path);
  if (std::memcmp(in.Bytes(sizeof kMagic), kMagic, sizeof kMagic) != 0 || in.Get<uint32_t>() != kVersion ||
      in.Get<uint32_t>() != static_cast<uint32_t>(kAtlasSize))
    throw std::runtime_error(path + " is not a font atlas of this build");
  auto rows = in.Get<uint32_t>();
  if (rows > static_cast<uint32_t>(kAtlasSize)) throw std::runtime_error(path + " is not a font atlas of this build");
  ascent_ = in.Get<float>();
  descent_ = in.Get<float>();
  glyphs_.clear();
  for (auto n = in.Get<uint32_t>(); n > 0; --n) {
    auto codepoint = in.Get<uint32_t>();
    glyphs_[codepoint] = in.Get<Glyph>();
  }
  kerning_.clear();
  for (auto n = in.Get<uint32_t>(); n > 0; --n) {
    auto pair = in.Get<uint64_t>();
    kerning_[pair] = in.Get<float>();
  }
  const size_t used = static_cast<size_t>(rows) * kAtlasSize;
  const auto* bytes = reinterpret_cast<const uint8_t*>(in.Bytes(used));
  pixels_.assign(bytes, bytes + used);
}

}  // namespace kg::render
