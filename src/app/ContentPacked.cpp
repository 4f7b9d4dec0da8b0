// Content in its packed form (Content::Pack, Content::Unpack): the browser build's content, baked by
// kg_content_bake from the JSON files after the same reading and checks as a native start, so the
// browser reads it back without either. The bytes come from the same build, so reading trusts their
// values and checks only that they are whole.
#include <string>

#include "app/Content.h"
#include "platform/data/Packed.h"

namespace kg {

namespace {

// Marks the form. The bake and the reader are always the same build, so it carries no version of the fields.
constexpr std::string_view kMagic = "KGC1";

}  // namespace

std::string Content::Pack() const {
  std::string out(kMagic);
  packed::Write(out, game_);
  packed::Write(out, world_);
  packed::Write(out, ui_);
  packed::Write(out, battle_);
  packed::Write(out, sounds_);
  packed::Write(out, limits_.heroLevels);
  packed::Write(out, limits_.slots);
  for (int level : limits_.upgradeLevels) packed::Write(out, level);
  packed::Write(out, hash_);
  return out;
}

Content Content::Unpack(std::string_view bytes) {
  Content c;
  try {
    packed::Reader in(bytes);
    if (in.Take(kMagic.size()) != kMagic) throw packed::PackedError("not packed content");
    packed::Read(in, c.game_);
    packed::Read(in, c.world_);
    packed::Read(in, c.ui_);
    packed::Read(in, c.battle_);
    packed::Read(in, c.sounds_);
    packed::Read(in, c.limits_.heroLevels);
    packed::Read(in, c.limits_.slots);
    for (int& level : c.limits_.upgradeLevels) packed::Read(in, level);
    packed::Read(in, c.hash_);
    if (!in.AtEnd()) throw packed::PackedError("bytes left over after the content");
  } catch (const packed::PackedError& e) {
    throw ContentError(std::string("packed content: ") + e.what());
  }
  return c;
}

}  // namespace kg
