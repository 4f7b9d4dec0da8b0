// Fuzz target of the player record reader: any text read as a record gives members within their
// ranges, is written back with finite numbers only, and reads back the same. One input in eight is
// also played: stored, loaded at an app start and played for a moment.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FuzzGame.h"
#include "core/PlayerState.h"

namespace {

using namespace kg;

void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "record fuzz: %s\n%s\n", what, text.substr(0, 2000).c_str());
  std::abort();
}

void CheckRanges(const PlayerState& s, const RecordLimits& l, const std::string& text) {
  using L = RecordLimits;
  auto multiplier = [](float m) { return m >= L::kMinMultiplier && m <= L::kMaxMultiplier; };
  bool ok = std::isfinite(s.money) && s.money >= 0 && s.diamond >= 0 && s.item >= 0 &&
            s.item < PlayerState::SkinCount && s.ShopItems.size() == PlayerState::SkinCount &&
            s.units.size() <= static_cast<size_t>(l.slots) && s.slots.size() <= static_cast<size_t>(l.slots) &&
            s.indexArt >= 0 && s.indexArt <= L::kMaxCount && s.indexWinGroup >= -1 && s.indexWinGroup <= L::kMaxWave &&
            s.LoseWave >= -1 && s.LoseWave <= L::kMaxWave && s.Improvements >= 0 && s.countReplays >= 0 &&
            s.countReplays <= L::kMaxCount && s.upgrades.size() <= 3 && multiplier(s.SpeedAttack) &&
            multiplier(s.DistanceAttack) && multiplier(s.Damage) && multiplier(s.Health) && multiplier(s.Income);
  for (const auto& u : s.units)
    ok = ok && u->slot >= 0 && u->slot < l.slots && u->level >= 0 && u->level < l.heroLevels;
  for (int slot : s.slots) ok = ok && slot >= 0 && slot < l.slots;
  for (const auto& u : s.upgrades)
    ok = ok && u.level >= 0 && u.level <= l.upgradeLevels.at(static_cast<size_t>(u.type));
  if (!ok) Fail("a member out of range was accepted", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const RecordLimits& limits = fuzz::ShippedContent().Limits();
  PlayerState state;
  json::Problems problems;
  if (FromSaveText(text, state, problems, limits)) {
    CheckRanges(state, limits, text);
    const std::string saved = ToSaveText(state);
    if (saved.find("null") != std::string::npos) Fail("a number that is not finite was written", text);
    PlayerState back;
    json::Problems again;
    if (!FromSaveText(saved, back, again, limits) || !again.Empty() || ToSaveText(back) != saved)
      Fail("the written record does not read back the same", text);
  }
  if (fuzz::OneIn(text, 8)) fuzz::PlayBriefly(fuzz::ShippedContent(), &text, 90);
  return 0;
}
