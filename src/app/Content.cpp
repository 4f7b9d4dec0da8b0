#include "app/Content.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/Files.h"
#include "progress/GameManager.h"

namespace kg {

namespace {

constexpr const char* kGameFile = "game.json";
constexpr const char* kUiFile = "ui.json";

void Require(bool ok, const std::string& file, const std::string& what) {
  if (!ok) throw ContentError(fmt::format("content/{}: {}", file, what));
}

void ValidateGame(const GameManager& g) {
  const std::string f = kGameFile;
  for (UpgradeType type : {UpgradeType::addStartUnit, UpgradeType::addOpenSlot, UpgradeType::addMoney}) {
    int rows = 0;
    for (const auto& row : g.upgrades) rows += row.type == type;
    Require(rows >= 1, f, fmt::format("upgrades: no row for {}; every upgrade kind needs one", json::NameOf(type)));
  }
  for (size_t i = 0; i < g.upgrades.size(); ++i)
    Require(!g.upgrades[i].items.empty(), f, fmt::format("upgrades[{}].items: empty; entry 0 stands for level 0", i));
  Require(g.mergeCost.size() >= 4, f, fmt::format("mergeCost: {} entries; one per hero level 0 to 3 is needed", g.mergeCost.size()));
  Require(!g.slotsCost.empty() && g.slotsCost.back() == 1000, f,
          "slotsCost: the last entry is the price once every slot is unlocked and must be 1000, which the "
          "build button shows as FULL");
  Require(!g.balanceFactors.empty(), f, "balanceFactors: empty; at least one row is needed");
  Require(g.BonusWave >= 0, f, "BonusWave: must not be negative");
  Require(g.LoseWaveRange >= 1, f, "LoseWaveRange: must be 1 or more");
  Require(g.WaveResetLose >= 0 && g.WaveResetIndexArt >= 0, f, "WaveResetLose and WaveResetIndexArt must not be negative");
  Require(g.shopItems.size() <= 11, f, fmt::format("shopItems: {} skins; the player record has room for 11", g.shopItems.size()));
}

}  // namespace

std::filesystem::path Content::DefaultFolder() {
  if (const char* env = std::getenv("KEELGUARD_CONTENT")) return env;
  return KEELGUARD_CONTENT_DIR;
}

json::Json Content::ReadFile(const std::string& name) const {
  auto text = files::ReadText(folder_ / name);
  Require(text.has_value(), name, "missing (looked in " + folder_.string() + ")");
  json::Json parsed = json::Json::parse(*text, nullptr, false);
  Require(!parsed.is_discarded(), name, "not valid JSON");
  Require(parsed.is_object(), name, "expected a JSON object at the top");
  return parsed;
}

template <class T>
void Content::ReadRecord(const std::string& file, const json::Json& json, T& out) const {
  json::Problems problems;
  json::Read(json, out, problems, "");
  Require(problems.Empty(), file, problems.Joined());
}

Content Content::Load(const std::filesystem::path& folder) {
  Content c;
  c.folder_ = folder;
  c.game_ = c.ReadFile(kGameFile);
  GameManager probe;
  c.ReadRecord(kGameFile, c.game_, probe);
  ValidateGame(probe);
  c.ReadRecord(kUiFile, c.ReadFile(kUiFile), c.ui_);
  for (float size : {c.ui_.titleSize, c.ui_.labelSize, c.ui_.smallSize})
    Require(size >= 16, kUiFile, "text sizes (titleSize, labelSize, smallSize) must be 16 or more to stay readable");
  return c;
}

void Content::ApplyTo(GameManager& game) const { ReadRecord(kGameFile, game_, game); }

}  // namespace kg
