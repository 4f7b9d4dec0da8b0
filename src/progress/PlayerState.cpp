/*
 * Turns a player record into JSON text and back, replacing the caller's record only after the text
 * has parsed as an object.
 */
#include "progress/PlayerState.h"

namespace kg {

std::string ToSaveText(const PlayerState& state) { return json::ToJson(state).dump(); }

bool FromSaveText(const std::string& text, PlayerState& out, json::Problems& problems) {
  json::Json parsed = json::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return false;
  PlayerState state;
  json::Read(parsed, state, problems, "");
  out = std::move(state);
  return true;
}

}  // namespace kg
