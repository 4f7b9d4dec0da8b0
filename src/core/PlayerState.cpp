/*
 * Turns the player record into JSON text and back. Reading parses the text, fills a fresh record
 * from it, brings that record within the limits and only then hands it to the caller. Text that is
 * not a JSON object fails the read; a fault inside an object is repaired and listed in the
 * problems, and the read still succeeds.
 */
#include "core/PlayerState.h"

#include <algorithm>
#include <limits>

namespace kg {

namespace {

// Keeps `value` within [lo, hi], listing a change in `problems`.
template <class T>
void Bound(T& value, T lo, T hi, const char* name, json::Problems& problems) {
  if (value >= lo && value <= hi) return;
  T kept = std::clamp(value, lo, hi);
  problems.Add(name, Format("{} is outside {} to {}; set to {}", value, lo, hi, kept));
  value = kept;
}

// Drops the entries of `list` that `bad` names a reason for, and any past `most`.
template <class List, class Bad>
void DropBad(List& list, size_t most, const char* name, json::Problems& problems, Bad bad) {
  List kept;
  for (size_t i = 0; i < list.size(); ++i) {
    // The limit counts kept entries, not positions, so a dropped entry takes no room: with `most`
    // 2, a bad entry followed by two good ones keeps both good ones. `bad` is asked in list order,
    // at most once per entry, and no more once the list is full.
    std::string why = kept.size() >= most ? Format("more than {} entries", most) : bad(list[i]);
    if (why.empty())
      kept.push_back(list[i]);
    else
      problems.Add(Format("{}[{}]", name, i), why + "; left out");
  }
  list = std::move(kept);
}

// An empty result means the value is in range, which DropBad reads as "keep".
std::string Outside(int value, int lo, int hi, const char* what) {
  return value >= lo && value <= hi ? "" : Format("{} {} is outside {} to {}", what, value, lo, hi);
}

void BoundRecord(PlayerState& s, const RecordLimits& limits, json::Problems& problems) {
  using L = RecordLimits;
  constexpr int kIntMax = std::numeric_limits<int>::max();
  Bound(s.money, 0.f, std::numeric_limits<float>::max(), "money", problems);
  Bound(s.diamond, 0, kIntMax, "diamond", problems);
  Bound(s.level, 0, L::kMaxWave, "level", problems);
  Bound(s.item, 0, PlayerState::SkinCount - 1, "item", problems);
  Bound(s.progressSkin, 0, 100, "progressSkin", problems);
  // A short list is filled up with skins not bought, a long one loses its tail. The list then has
  // an entry for every value that `item` was just bounded to.
  if (s.ShopItems.size() != PlayerState::SkinCount) {
    problems.Add("ShopItems", Format("{} entries; there are {} skins", s.ShopItems.size(), PlayerState::SkinCount));
    s.ShopItems.resize(PlayerState::SkinCount);
  }
  const int slots = limits.slots, levels = limits.heroLevels;
  DropBad(s.units, static_cast<size_t>(slots), "units", problems, [&](const std::shared_ptr<UnitItem>& u) {
    std::string why = Outside(u->slot, 0, slots - 1, "slot");
    return why.empty() ? Outside(u->level, 0, levels - 1, "level") : why;
  });
  DropBad(s.slots, static_cast<size_t>(slots), "slots", problems,
          [&](int slot) { return Outside(slot, 0, slots - 1, "slot"); });
  Bound(s.indexArt, 0, L::kMaxCount, "indexArt", problems);
  // -1 stands for no wave won; ResumeAfterLoad then starts at wave 0.
  Bound(s.indexWinGroup, -1, L::kMaxWave, "indexWinGroup", problems);
  // The first record of a type is kept and later ones dropped. The check marks types as it goes,
  // so it depends on DropBad calling it in list order.
  std::array<bool, 3> seen{};
  DropBad(s.upgrades, seen.size(), "upgrades", problems, [&](const UpgradeInfo& u) -> std::string {
    auto type = static_cast<size_t>(u.type);
    if (seen[type]) return Format("a second record for {}", json::NameOf(u.type));
    seen[type] = true;
    return "";
  });
  // Runs after repeats are gone, so only kept records are reported. A level that is too high is
  // lowered to the limit instead of losing the upgrade.
  for (UpgradeInfo& u : s.upgrades)
    Bound(u.level, 0, limits.upgradeLevels[static_cast<size_t>(u.type)],
          Format("upgrades ({})", json::NameOf(u.type)).c_str(), problems);
  Bound(s.LoseWave, -1, L::kMaxWave, "LoseWave", problems);
  Bound(s.Improvements, 0, L::kMaxCount, "Improvements", problems);
  for (auto [name, value] :
       {std::pair{"SpeedAttack", &s.SpeedAttack}, std::pair{"DistanceAttack", &s.DistanceAttack},
        std::pair{"Damage", &s.Damage}, std::pair{"Health", &s.Health}, std::pair{"Income", &s.Income}})
    Bound(*value, L::kMinMultiplier, L::kMaxMultiplier, name, problems);
  Bound(s.countReplays, 0, L::kMaxCount, "countReplays", problems);
}

}  // namespace

// The lower limit is above 0 because a multiplier of 0 would stay 0 through every later product. A
// product of 0 gives 0.001 here.
float BoundMultiplier(float value) {
  if (!(value >= RecordLimits::kMinMultiplier)) return RecordLimits::kMinMultiplier;  // NaN too
  return std::min(value, RecordLimits::kMaxMultiplier);
}

std::string ToSaveText(const PlayerState& state) { return json::ToJson(state).dump(); }

bool FromSaveText(const std::string& text, PlayerState& out, json::Problems& problems, const RecordLimits& limits) {
  std::string why;
  std::vector<std::string> repeated;
  std::optional<json::Json> parsed = json::Parse(text, &why, &repeated);
  if (!parsed || !parsed->is_object()) {
    problems.Add("", parsed ? "is not a JSON object" : why);
    return false;
  }
  for (const std::string& where : repeated) problems.Add(where, "named more than once; the last value is read");
  // Starts from the defaults, which members absent from the text keep. `out` is written only after
  // reading and bounding, so a failed parse leaves the caller's record as it was.
  PlayerState state;
  json::Read(*parsed, state, problems, "");
  BoundRecord(state, limits, problems);
  out = std::move(state);
  return true;
}

}  // namespace kg
