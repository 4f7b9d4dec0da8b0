#include "app/Content.h"

#include <cmath>
#include <cstdlib>

#include "app/GameSounds.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "progress/GameManager.h"

namespace kg {

namespace {

constexpr const char* kGameFile = "game.json";
constexpr const char* kWorldFile = "world.json";
constexpr const char* kUiFile = "ui.json";
constexpr const char* kBattleFile = "battle.json";
constexpr const char* kSoundsFile = "sounds.json";

void Require(bool ok, const std::string& file, const std::string& what) {
  if (!ok) throw ContentError(Format("content/{}: {}", file, what));
}

void ValidateGame(const GameManager& g) {
  const std::string f = kGameFile;
  for (UpgradeType type : {UpgradeType::addStartUnit, UpgradeType::addOpenSlot, UpgradeType::addMoney}) {
    int rows = 0;
    for (const auto& row : g.upgrades) rows += row.type == type;
    Require(rows >= 1, f, Format("upgrades: no row for {}; every upgrade kind needs one", json::NameOf(type)));
  }
  for (size_t i = 0; i < g.upgrades.size(); ++i)
    Require(!g.upgrades[i].items.empty(), f, Format("upgrades[{}].items: empty; entry 0 stands for level 0", i));
  Require(g.mergeCost.size() >= 4, f, Format("mergeCost: {} entries; one per hero level 0 to 3 is needed", g.mergeCost.size()));
  Require(!g.slotsCost.empty() && g.slotsCost.back() == 1000, f,
          "slotsCost: the last entry is the price once every slot is unlocked and must be 1000, which the "
          "build button shows as FULL");
  Require(!g.balanceFactors.empty(), f, "balanceFactors: empty; at least one row is needed");
  Require(g.BonusWave >= 0, f, "BonusWave: must not be negative");
  Require(g.LoseWaveRange >= 1, f, "LoseWaveRange: must be 1 or more");
  Require(g.WaveResetLose >= 0 && g.WaveResetIndexArt >= 0, f, "WaveResetLose and WaveResetIndexArt must not be negative");
  // The draw of three cards only ends when three different cards can be drawn: the unconditional ones.
  int always = 0;
  for (const CardInfo& c : g.cards)
    always += c.type != CardType::addHero && c.type != CardType::freeCell && c.type != CardType::freeMerge;
  Require(always >= 3, f, Format("cards: {} cards can always be drawn; at least 3 are needed (kinds other than addHero, "
                                      "freeCell and freeMerge)", always));
  Require(!g.ImprovementsList.empty(), f, "ImprovementsList: empty; at least one kill goal is needed");
  for (size_t i = 0; i < g.ImprovementsList.size(); ++i)
    Require(g.ImprovementsList[i] >= 1, f, Format("ImprovementsList[{}]: {}; kill goals are 1 or more", i, g.ImprovementsList[i]));
  Require(g.shopItems.size() <= 11, f, Format("shopItems: {} skins; the player record has room for 11", g.shopItems.size()));
}

void ValidateWorld(const WorldContent& w) {
  const std::string f = kWorldFile;
  const auto& cam = w.camera;
  Require(!cam.settingses.empty(), f, "camera.settingses: empty; at least one camera placement is needed");
  Require(cam.curSettings >= 0 && cam.curSettings < static_cast<int>(cam.settingses.size()), f,
          Format("camera.curSettings: {} is not an index of camera.settingses (0 to {})", cam.curSettings,
                      cam.settingses.size() - 1));
  Require(!w.background.empty(), f, "background: empty; at least one tile template is needed");
  for (size_t i = 0; i < w.background.size(); ++i) {
    const BgTile& tile = w.background[i];
    Require(!tile.mesh.empty(), f, Format("background[{}].mesh: empty; name the tile's mesh kind", i));
    Require(!tile.grounds.empty(), f, Format("background[{}].grounds: empty; units need ground to walk on", i));
    for (size_t j = 0; j < tile.grounds.size(); ++j) {
      const GroundBox& g = tile.grounds[j];
      Require(g.size.x > 0 && g.size.y > 0 && g.size.z > 0, f,
              Format("background[{}].grounds[{}].size: every side must be above 0", i, j));
      Require(std::abs(g.center.z) <= 30.f, f,
              Format("background[{}].grounds[{}].center.z: {} lies outside the 60-unit tile (-30 to 30)", i, j,
                          g.center.z));
    }
  }
}

void ValidateSounds(const SoundBank& bank) {
  const std::string f = kSoundsFile;
  json::Problems problems = Validate(bank);
  Require(problems.Empty(), f, problems.Joined());
  for (std::string_view name : sounds::kEffects)
    Require(bank.Sound(name) != nullptr, f, Format("sounds: no sound named \"{}\"; the game plays it", name));
  Require(bank.Music(sounds::kBattleMusic) != nullptr, f,
          Format("music: no music named \"{}\"; the game plays it in battle", sounds::kBattleMusic));
}

}  // namespace

void ValidateBattle(const BattleContent& b, const std::string& f) {
  Require(!b.places.empty(), f, "places: the vessel needs at least one slot");
  Require(b.heroes.size() == 5, f, Format("heroes: {} entries; one per hero level 0 to 4 is needed", b.heroes.size()));
  for (size_t i = 0; i < b.heroes.size(); ++i) {
    const HeroSpec& h = b.heroes[i];
    Require(h.health > 0 && h.damage >= 0 && h.speedAttack > 0 && h.distanceAttack > 0 && h.bulletSpeed > 0, f,
            Format("heroes[{}]: health, speedAttack, distanceAttack and bulletSpeed must be above 0, damage not below", i));
  }
  for (size_t i = 0; i < b.enemies.size(); ++i) {
    const EnemySpec& e = b.enemies[i];
    Require(!e.name.empty(), f, Format("enemies[{}].name: empty", i));
    Require(e.health > 0 && e.speed >= 0 && e.speedAttack > 0 && e.bulletSpeed > 0 && e.money >= 0 && e.countShot >= 1, f,
            Format("enemies[{}] ({}): health, speedAttack, bulletSpeed must be above 0, speed and money not below, countShot 1 or more",
                        i, e.name));
  }
  for (size_t i = 0; i < b.obstacles.size(); ++i) {
    const ObstacleSpec& o = b.obstacles[i];
    Require(!o.name.empty() && !o.mesh.empty(), f, Format("obstacles[{}]: name and mesh must not be empty", i));
    Require(o.health > 0 && o.scale > 0 && o.dropCoinsNum >= 0 && o.dropDiamandsNum >= 0, f,
            Format("obstacles[{}] ({}): health and scale must be above 0, the drop counts not below", i, o.name));
  }
  Require(b.timeNextGroup >= 0, f, "timeNextGroup: must not be negative");
  Require(!b.prefabGroups.empty(), f, "prefabGroups: no wave template; at least one is needed");
  auto checkWave = [&](const WaveSpec& w, const std::string& where) {
    Require(w.speed >= 0, f, where + ".speed: must not be negative");
    Require(!w.rows.empty(), f, where + ".rows: a wave needs at least one enemy");
    for (size_t r = 0; r < w.rows.size(); ++r) {
      Require(b.Enemy(w.rows[r].kind) != nullptr, f, Format("{}.rows[{}].kind: no enemy named \"{}\"", where, r, w.rows[r].kind));
      Require(w.rows[r].count >= 1, f, Format("{}.rows[{}].count: must be 1 or more", where, r));
    }
    for (size_t k = 0; k < w.boxes.size(); ++k)
      Require(b.Obstacle(w.boxes[k].kind) != nullptr, f,
              Format("{}.boxes[{}].kind: no obstacle named \"{}\"", where, k, w.boxes[k].kind));
  };
  for (size_t i = 0; i < b.prefabGroups.size(); ++i) checkWave(b.prefabGroups[i], Format("prefabGroups[{}]", i));
  checkWave(b.prefabBonus, "prefabBonus");
}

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
  c.ReadRecord(kWorldFile, c.ReadFile(kWorldFile), c.world_);
  ValidateWorld(c.world_);
  c.ReadRecord(kUiFile, c.ReadFile(kUiFile), c.ui_);
  for (float size : {c.ui_.titleSize, c.ui_.labelSize, c.ui_.smallSize})
    Require(size >= 16, kUiFile, "text sizes (titleSize, labelSize, smallSize) must be 16 or more to stay readable");
  c.ReadRecord(kBattleFile, c.ReadFile(kBattleFile), c.battle_);
  ValidateBattle(c.battle_, kBattleFile);
  c.ReadRecord(kSoundsFile, c.ReadFile(kSoundsFile), c.sounds_);
  ValidateSounds(c.sounds_);
  Require(probe.slotsCost.size() == c.battle_.places.size() + 1, kGameFile,
          Format("slotsCost: {} entries for {} slots; one more than the slots is needed", probe.slotsCost.size(),
                      c.battle_.places.size()));
  return c;
}

void Content::ApplyTo(GameManager& game) const { ReadRecord(kGameFile, game_, game); }

}  // namespace kg
