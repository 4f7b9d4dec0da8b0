// Fuzz target of the stored texts the app reads at start. Any text read as a player record gives
// members within their ranges, is written back with finite numbers only, and reads back the same; one
// input in eight is also played: stored, loaded at an app start and played for a moment. Read as the
// preferences, it keeps only the game's keys and is written back as a text that reads back the same.
// Read as the browser's journal of the data folder, it is either a set of plain file names, put back
// into a folder without touching anything outside it or what was kept aside there, or it is kept aside
// whole and the folder is left as it was.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FuzzGame.h"
#include "core/PlayerState.h"
#include "core/PreferenceKeys.h"
#include "platform/stores/Journal.h"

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

void CheckPreferences(const std::string& text) {
  namespace fs = std::filesystem;
  static Engine engine(Engine::Config{{}, "", fuzz::Folder() / "prefs", 1});  // for the store's error lines
  engine.log().SetSink([](bool, std::string_view) {});
  const fs::path file = fuzz::Folder() / "prefs" / "preferences.json";
  files::WriteAtomic(file, text);
  auto read = [&] {
    Preferences prefs(file);
    prefs.KeepOnly(kPreferenceKeys);
    std::vector<std::pair<std::string_view, int>> values;
    for (std::string_view key : kPreferenceKeys)
      if (prefs.HasKey(std::string(key))) values.emplace_back(key, prefs.GetInt(std::string(key)));
    prefs.Save();
    return values;
  };
  const auto first = read();
  const std::string written = files::ReadText(file).value_or("");
  if (written.size() > files::kMaxTextBytes) Fail("preferences were written larger than they are read", text);
  if (read() != first || files::ReadText(file).value_or("") != written)
    Fail("the written preferences do not read back the same", text);
}

void CheckJournal(const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path folder = fuzz::Folder() / "journal" / "data";
  fs::remove_all(folder.parent_path());
  files::WriteAtomic(folder / "player_state", "stored");
  files::WriteAtomic(folder / "player_state.unreadable-1", "kept");
  std::string why;
  const auto read = journal::Read(text, &why);
  if (!read && why.empty()) Fail("a journal refused without a reason", text);
  const journal::Restored restored = journal::Restore(folder, text);
  if ((restored == journal::Restored::restored) != read.has_value()) Fail("the journal read and put back differ", text);
  if (files::ReadText(folder / "player_state.unreadable-1") != "kept") Fail("a journal took what was kept aside", text);
  for (const auto& entry : fs::recursive_directory_iterator(folder.parent_path()))
    if (entry.path() != folder && entry.path().parent_path() != folder)
      Fail("a journal wrote outside the folder", text);
  if (!read) {
    if (files::ReadText(folder / "player_state") != "stored" ||
        files::ReadText(folder / "journal.unreadable-1") != text)
      Fail("a damaged journal changed the folder or was not kept whole", text);
    return;
  }
  bool bringsRecord = false, bringsPrevious = false;
  for (const auto& [name, content] : *read) {
    if (files::ReadText(folder / name) != content) Fail("a file was not put back", text);
    bringsRecord = bringsRecord || (name == "player_state" && content != "stored");
    bringsPrevious = bringsPrevious || name == "player_state.prev";
  }
  if (bringsRecord && !bringsPrevious && files::ReadText(folder / "player_state.prev") != "stored")
    Fail("the record the journal replaced is not the copy to fall back on", text);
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
  CheckPreferences(text);
  CheckJournal(text);
  return 0;
}
