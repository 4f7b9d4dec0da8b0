/*
 * Turns the JSON texts into one Content object or throws a ContentError. Load reads the texts from
 * a folder and hands them to FromTexts, which takes each file through the same path: ParseFile to
 * a JSON object, ReadRecord into its record, then checks on the values. Rules that span game.json
 * and battle.json come after both records are filled, and the record limits and the hash are
 * worked out last. That order matters, because later steps index and subtract on sizes that
 * earlier checks have bounded. A failed check throws at once, so no half-checked Content reaches a
 * caller.
 */
#include "app/Content.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "app/GameSounds.h"
#include "platform/data/Format.h"
#include "platform/stores/Files.h"

namespace kg {

namespace {

// These names follow the order of kFiles, so reordering that array without changing the indices
// here would read one file's text into another's record.
constexpr const char* kGameFile = Content::kFiles[0];
constexpr const char* kWorldFile = Content::kFiles[1];
constexpr const char* kUiFile = Content::kFiles[2];
constexpr const char* kBattleFile = Content::kFiles[3];
constexpr const char* kSoundsFile = Content::kFiles[4];

// Being noreturn, it lets a caller use a value right after the check that guards it, as ParseFile
// does with its optional.
[[noreturn]] void Fail(std::string_view file, std::string_view what) {
  throw ContentError(Format("content/{}: {}", file, what));
}

// Fails with `pattern` filled with `args` unless `ok`: the message is only written when the check
// fails (the checks run at every start). Out of line, with the values as a list, so that each check
// stays a small call.
void Check(bool ok, std::string_view file, std::string_view pattern, std::span<const FormatArg> args) {
  if (!ok) [[unlikely]]
    Fail(file, FormatList(pattern, args));
}
// Packs the arguments into a temporary array that lives until Check returns. The caller has
// already evaluated them, even when the check passes, so each argument must be valid to compute in
// both cases.
template <class... Args>
void Require(bool ok, std::string_view file, std::string_view pattern, const Args&... args) {
  Check(ok, file, pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

// What content may ask for, each far above what the shipped tables use: counts that become objects
// or loops, and magnitudes that keep every product the game computes from them finite.
constexpr int kMaxSlots = 32;
constexpr size_t kMaxUpgradeLevels = 100;
// With kMaxPerWave rows this allows at most 100 x 200 = 20,000 enemies in one wave.
constexpr int kMaxPerRow = 200;       // enemies in one row of a wave
constexpr size_t kMaxPerWave = 100;   // rows, and obstacles, in one wave
// A float because an enemy's money is checked as one; the obstacles' integer counts cast it.
constexpr float kMaxDrop = 1000;      // pickups one enemy or obstacle drops
constexpr int kMaxShots = 100;        // bullets per enemy attack
constexpr int kMaxWavesBack = 100;    // waves and tiles a loss takes back (one object or call each)
// 1e9 is also below the largest 32-bit int, 2,147,483,647, so the casts to int for prices keep the
// value. Three such factors multiply to 1e27, well under the float limit of about 3.4e38.
constexpr float kMaxStat = 1e9f;      // health, damage, power, prices, speeds, times
// Dividing by 0.01 multiplies by 100, so a value of 1e9 grows to 1e11 at most; a divisor of 0
// would give infinity.
constexpr float kMinDivisor = 0.01f;  // the balance divisors
constexpr float kMaxDistance = 1e4f;  // positions and spacings, in world units

// `value` lies within [lo, hi]; the error names the field (`fieldPattern` filled with `args`) and the
// range.
template <class T>
void CheckIn(T value, T lo, T hi, std::string_view file, std::string_view fieldPattern,
             std::span<const FormatArg> args) {
  // Written as a negated "inside" test so that NaN fails it too: NaN compares false with both
  // ends, while "below lo or above hi" would let it through. Both ends are allowed values.
  if (!(value >= lo && value <= hi)) [[unlikely]]
    Fail(file, Format("{}: {} is outside {} to {}", FormatList(fieldPattern, args), value, lo, hi));
}
// T is deduced from value, lo and hi together, so the three must have exactly the same type. That
// is why calls write 0.f for float fields and cast kMaxStat to int for integer ones.
template <class T, class... Args>
void RequireIn(T value, T lo, T hi, std::string_view file, std::string_view fieldPattern, const Args&... args) {
  CheckIn(value, lo, hi, file, fieldPattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

// Checks what game.json can be judged on alone. Agreement with battle.json (the length of
// slotsCost, the hero level of an addHero card) waits for FromTexts, which has both.
void ValidateGame(const GameTuning& g) {
  const std::string_view f = kGameFile;
  // More than one row of a kind passes; FromTexts then takes the level limit from the first one.
  for (UpgradeType type : {UpgradeType::addStartUnit, UpgradeType::addOpenSlot, UpgradeType::addMoney}) {
    int rows = 0;
    for (const auto& row : g.upgrades) rows += row.type == type;
    Require(rows >= 1, f, "upgrades: no row for {}; every upgrade kind needs one", json::NameOf(type));
  }
  for (size_t i = 0; i < g.upgrades.size(); ++i) {
    const auto& items = g.upgrades[i].items;
    // FromTexts uses items.size() - 1 as the highest level, so an empty list would come out as -1.
    Require(!items.empty(), f, "upgrades[{}].items: empty; entry 0 stands for level 0", i);
    Require(items.size() <= kMaxUpgradeLevels, f, "upgrades[{}].items: {} levels; at most {}", i, items.size(),
            kMaxUpgradeLevels);
    // Starts at 1, so the cost in entry 0 is not checked: nothing is bought to be at level 0.
    for (size_t k = 1; k < items.size(); ++k)
      RequireIn(items[k].cost, 1, static_cast<int>(kMaxStat), f, "upgrades[{}].items[{}].cost", i, k);
  }
  // ValidateBattle asks for hero levels 0 to 4, and four costs cover the steps between them.
  // Further entries pass, but the loop below holds them to the same range.
  Require(g.mergeCost.size() >= 4, f, "mergeCost: {} entries; one per hero level 0 to 3 is needed", g.mergeCost.size());
  for (size_t i = 0; i < g.mergeCost.size(); ++i)
    RequireIn(g.mergeCost[i], 1, static_cast<int>(kMaxStat), f, "mergeCost[{}]", i);
  // The empty test comes first because back() on an empty list is undefined. The last entry goes
  // through the range loop below as well, so kFullCost has to fit that range.
  Require(!g.slotsCost.empty() && g.slotsCost.back() == GameTuning::kFullCost, f,
          "slotsCost: the last entry is the price once every slot is unlocked and must be {}, which the build "
          "button shows as FULL",
          GameTuning::kFullCost);
  // Entry 0 would price the first slot, which is always open.
  for (size_t i = 0; i < g.slotsCost.size(); ++i)
    RequireIn(g.slotsCost[i], i == 0 ? 0 : 1, static_cast<int>(kMaxStat), f, "slotsCost[{}]", i);
  Require(!g.balanceFactors.empty(), f, "balanceFactors: empty; at least one row is needed");
  for (size_t i = 0; i < g.balanceFactors.size(); ++i)
    RequireIn(g.balanceFactors[i].factor, 0.f, kMaxStat, f, "balanceFactors[{}].factor", i);
  RequireIn(g.EnemyBalanceHealth, kMinDivisor, kMaxStat, f, "EnemyBalanceHealth (a divisor)");
  RequireIn(g.EnemyBalanceDamage, kMinDivisor, kMaxStat, f, "EnemyBalanceDamage (a divisor)");
  RequireIn(g.BonusWaveCoins, 0.f, kMaxStat, f, "BonusWaveCoins");
  RequireIn(g.FactorBonusWaveCoins, 0.f, 100.f, f, "FactorBonusWaveCoins");
  Require(g.BonusWave >= 0, f, "BonusWave: must not be negative");
  Require(g.LoseWaveRange >= 1, f, "LoseWaveRange: must be 1 or more");
  RequireIn(g.WaveResetLose, 0, kMaxWavesBack, f, "WaveResetLose");
  RequireIn(g.WaveResetIndexArt, 0, kMaxWavesBack, f, "WaveResetIndexArt");
  // The draw of three cards only ends when three different cards can be drawn: the unconditional ones.
  int always = 0;
  // Adds 1 for each row whose kind has no condition. A table of addHero, freeCell, freeMerge,
  // damage and income comes to 2 and is refused, although it has five rows.
  for (const CardInfo& c : g.cards)
    always += c.type != CardType::addHero && c.type != CardType::freeCell && c.type != CardType::freeMerge;
  Require(always >= 3, f,
          "cards: {} cards can always be drawn; at least 3 are needed (kinds other than addHero, "
          "freeCell and freeMerge)",
          always);
  for (size_t i = 0; i < g.cards.size(); ++i) {
    const CardInfo& c = g.cards[i];
    // What value means depends on the kind, so its range does too. A percent of -99 gives the
    // multiplier 1 - 0.99 = 0.01, still above zero.
    switch (c.type) {
      case CardType::damage:
      case CardType::speedAttack:
      case CardType::distanceAttack:
      case CardType::income:
      case CardType::addHealth:
      case CardType::addMaxHealth:
      case CardType::bonusDamage:
      case CardType::bonusIncome:
      case CardType::bonusAttackRange:
        // A percent added to 1: -100 or less would make a multiplier zero or negative.
        RequireIn(c.value, -99.f, 1e4f, f, "cards[{}] ({}).value", i, json::NameOf(c.type));
        break;
      case CardType::bonusAttackSpeed:
        // Here the value is the percent itself and is not added to 1, so the range starts at 1: 0
        // would leave no interval between shots.
        RequireIn(c.value, 1.f, 1e4f, f, "cards[{}] ({}).value (percent of the shot interval)", i,
                  json::NameOf(c.type));
        break;
      case CardType::money:
        RequireIn(c.value, 0.f, kMaxStat, f, "cards[{}] ({}).value", i, json::NameOf(c.type));
        break;
      // The remaining kinds get no range for value. An addHero card's ext is checked in FromTexts,
      // once the hero list is known.
      default: break;
    }
    // Applies to every card, also the kinds the switch passes over; 0 is allowed.
    RequireIn(c.time, 0.f, 1e6f, f, "cards[{}] ({}).time", i, json::NameOf(c.type));
  }
  Require(!g.ImprovementsList.empty(), f, "ImprovementsList: empty; at least one kill goal is needed");
  for (size_t i = 0; i < g.ImprovementsList.size(); ++i)
    Require(g.ImprovementsList[i] >= 1, f, "ImprovementsList[{}]: {}; kill goals are 1 or more", i,
            g.ImprovementsList[i]);
  // The limit comes from the player record, so a twelfth skin needs more room there before this
  // number can be raised.
  Require(g.shopItems.size() <= 11, f, "shopItems: {} skins; the player record has room for 11", g.shopItems.size());
  for (size_t i = 0; i < g.shopItems.size(); ++i)
    RequireIn(g.shopItems[i].price, 1, static_cast<int>(kMaxStat), f, "shopItems[{}].price", i);
}

void ValidateWorld(const WorldContent& w) {
  const std::string_view f = kWorldFile;
  const auto& cam = w.camera;
  Require(!cam.settingses.empty(), f, "camera.settingses: empty; at least one camera placement is needed");
  // Runs after the empty check, so size() - 1 in the message cannot wrap below zero. The size is
  // cast to int so that the comparison stays signed.
  Require(cam.curSettings >= 0 && cam.curSettings < static_cast<int>(cam.settingses.size()), f,
          "camera.curSettings: {} is not an index of camera.settingses (0 to {})", cam.curSettings,
          cam.settingses.size() - 1);
  Require(!w.background.empty(), f, "background: empty; at least one tile template is needed");
  for (size_t i = 0; i < w.background.size(); ++i) {
    const BgTile& tile = w.background[i];
    Require(!tile.mesh.empty(), f, "background[{}].mesh: empty; name the tile's mesh kind", i);
    Require(!tile.grounds.empty(), f, "background[{}].grounds: empty; units need ground to walk on", i);
    // Uses the per-wave limit for the ground boxes of one tile as well.
    Require(tile.grounds.size() <= kMaxPerWave, f, "background[{}].grounds: at most {}", i, kMaxPerWave);
    for (size_t j = 0; j < tile.grounds.size(); ++j) {
      const GroundBox& g = tile.grounds[j];
      // NaN is refused too, as a NaN side is neither above 0 nor at most 1000.
      Require(g.size.x > 0 && g.size.y > 0 && g.size.z > 0 && g.size.x <= 1000 && g.size.y <= 1000 && g.size.z <= 1000,
              f, "background[{}].grounds[{}].size: every side must be above 0 and at most 1000", i, j);
      // z is measured from the middle of the tile: a centre at 30 passes, one at 30.5 does not.
      Require(std::abs(g.center.z) <= 30.f, f,
              "background[{}].grounds[{}].center.z: {} lies outside the 60-unit tile (-30 to 30)", i, j, g.center.z);
    }
  }
}

void ValidateSounds(const SoundBank& bank) {
  const std::string_view f = kSoundsFile;
  // Validate gathers its findings in a list, so one error can show several faults of the bank,
  // unlike the Require checks, which stop at the first.
  json::Problems problems = Validate(bank);
  if (!problems.Empty()) Fail(f, problems.Joined());
  // Further sounds in the bank are allowed; only a name from kEffects that the bank lacks is an
  // error.
  for (std::string_view name : sounds::kEffects)
    Require(bank.Sound(name) != nullptr, f, "sounds: no sound named \"{}\"; the game plays it", name);
  Require(bank.Music(sounds::kBattleMusic) != nullptr, f, "music: no music named \"{}\"; the game plays it in battle",
          sounds::kBattleMusic);
}

}  // namespace

// Takes the file name as a parameter and has external linkage, unlike the other validators, so
// code elsewhere can check a BattleContent and have errors carry its own file name.
void ValidateBattle(const BattleContent& b, const std::string& f) {
  Require(!b.places.empty(), f, "places: the vessel needs at least one slot");
  Require(b.places.size() <= kMaxSlots, f, "places: {} slots; at most {}", b.places.size(), kMaxSlots);
  for (size_t i = 0; i < b.places.size(); ++i) RequireIn(b.places[i], -kMaxDistance, kMaxDistance, f, "places[{}]", i);
  RequireIn(b.vesselHeight, -kMaxDistance, kMaxDistance, f, "vesselHeight");
  RequireIn(b.startZ, -kMaxDistance, kMaxDistance, f, "startZ");
  // Exactly five: FromTexts turns this size into the hero level limit and into the upper bound for
  // an addHero card's ext, which is then 4.
  Require(b.heroes.size() == 5, f, "heroes: {} entries; one per hero level 0 to 4 is needed", b.heroes.size());
  for (size_t i = 0; i < b.heroes.size(); ++i) {
    const HeroSpec& h = b.heroes[i];
    // Decides which fields must be above 0. The loop below then caps them at 1e9, and there power
    // and rangeExplosion may be 0.
    Require(h.health > 0 && h.damage >= 0 && h.speedAttack > 0 && h.distanceAttack > 0 && h.bulletSpeed > 0, f,
            "heroes[{}]: health, speedAttack, distanceAttack and bulletSpeed must be above 0, damage not below", i);
    // The braces deduce one pair type, so each field listed must have the same type.
    for (auto [name, value] :
         {std::pair{"health", h.health}, std::pair{"damage", h.damage}, std::pair{"power", h.power},
          std::pair{"speedAttack", h.speedAttack}, std::pair{"distanceAttack", h.distanceAttack},
          std::pair{"bulletSpeed", h.bulletSpeed}, std::pair{"rangeExplosion", h.rangeExplosion}})
      RequireIn(value, 0.f, kMaxStat, f, "heroes[{}].{}", i, name);
  }
  // An empty list passes this loop but fails later: a wave needs a row, and a row must name a
  // known enemy. Obstacles may be left out altogether when no wave has boxes.
  for (size_t i = 0; i < b.enemies.size(); ++i) {
    const EnemySpec& e = b.enemies[i];
    Require(!e.name.empty(), f, "enemies[{}].name: empty", i);
    Require(e.health > 0 && e.speed >= 0 && e.speedAttack > 0 && e.bulletSpeed > 0 && e.money >= 0 && e.countShot >= 1,
            f,
            "enemies[{}] ({}): health, speedAttack, bulletSpeed must be above 0, speed and money not below, "
            "countShot 1 or more",
            i, e.name);
    // money and countShot stay out of the list, as each has a tighter limit below: they set how
    // many pickups and bullets come from one enemy.
    for (auto [name, value] : {std::pair{"health", e.health}, std::pair{"damage", e.damage},
                               std::pair{"power", e.power}, std::pair{"speed", e.speed},
                               std::pair{"speedAttack", e.speedAttack}, std::pair{"distanceAttack", e.distanceAttack},
                               std::pair{"bulletSpeed", e.bulletSpeed}, std::pair{"rangeExplosion", e.rangeExplosion}})
      RequireIn(value, 0.f, kMaxStat, f, "enemies[{}] ({}).{}", i, e.name, name);
    RequireIn(e.money, 0.f, kMaxDrop, f, "enemies[{}] ({}).money", i, e.name);
    RequireIn(e.countShot, 1, kMaxShots, f, "enemies[{}] ({}).countShot", i, e.name);
  }
  for (size_t i = 0; i < b.obstacles.size(); ++i) {
    const ObstacleSpec& o = b.obstacles[i];
    Require(!o.name.empty() && !o.mesh.empty(), f, "obstacles[{}]: name and mesh must not be empty", i);
    Require(o.health > 0 && o.scale > 0 && o.dropCoinsNum >= 0 && o.dropDiamandsNum >= 0, f,
            "obstacles[{}] ({}): health and scale must be above 0, the drop counts not below", i, o.name);
    RequireIn(o.health, 0.f, kMaxStat, f, "obstacles[{}] ({}).health", i, o.name);
    RequireIn(o.dropCoinsNum, 0, static_cast<int>(kMaxDrop), f, "obstacles[{}] ({}).dropCoinsNum", i, o.name);
    RequireIn(o.dropDiamandsNum, 0, static_cast<int>(kMaxDrop), f, "obstacles[{}] ({}).dropDiamandsNum", i, o.name);
  }
  RequireIn(b.timeNextGroup, 0.f, 1e6f, f, "timeNextGroup");
  Require(!b.prefabGroups.empty(), f, "prefabGroups: no wave template; at least one is needed");
  // Shared by the templates and the bonus wave. where is the path that opens each message, so a
  // bad kind in the third template is reported as prefabGroups[2].rows[0].kind.
  auto checkWave = [&](const WaveSpec& w, const std::string& where) {
    RequireIn(w.speed, 0.f, kMaxStat, f, "{}.speed", where);
    Require(!w.rows.empty(), f, "{}.rows: a wave needs at least one enemy", where);
    Require(w.rows.size() <= kMaxPerWave && w.boxes.size() <= kMaxPerWave, f,
            "{}: {} rows and {} boxes; at most {} of each", where, w.rows.size(), w.boxes.size(), kMaxPerWave);
    for (size_t r = 0; r < w.rows.size(); ++r) {
      Require(b.Enemy(w.rows[r].kind) != nullptr, f, "{}.rows[{}].kind: no enemy named \"{}\"", where, r,
              w.rows[r].kind);
      // A count of 0 is refused, so together with the test for an empty rows list a wave that
      // passes holds at least one enemy.
      RequireIn(w.rows[r].count, 1, kMaxPerRow, f, "{}.rows[{}].count", where, r);
      RequireIn(w.rows[r].z, -kMaxDistance, kMaxDistance, f, "{}.rows[{}].z", where, r);
      RequireIn(w.rows[r].spacing, -kMaxDistance, kMaxDistance, f, "{}.rows[{}].spacing", where, r);
    }
    RequireIn(w.bossPos, -kMaxDistance, kMaxDistance, f, "{}.bossPos", where);
    for (size_t k = 0; k < w.boxes.size(); ++k) {
      Require(b.Obstacle(w.boxes[k].kind) != nullptr, f, "{}.boxes[{}].kind: no obstacle named \"{}\"", where, k,
              w.boxes[k].kind);
      RequireIn(w.boxes[k].x, -kMaxDistance, kMaxDistance, f, "{}.boxes[{}].x", where, k);
      RequireIn(w.boxes[k].z, -kMaxDistance, kMaxDistance, f, "{}.boxes[{}].z", where, k);
    }
  };
  for (size_t i = 0; i < b.prefabGroups.size(); ++i) checkWave(b.prefabGroups[i], Format("prefabGroups[{}]", i));
  // Checked on every load, whatever BonusWave is set to.
  checkWave(b.prefabBonus, "prefabBonus");
}

// The environment variable wins over the folder fixed at build time, so a run can use other
// content without a rebuild. The path is not checked here; Load reports what it cannot find.
std::filesystem::path Content::DefaultFolder() {
  if (const char* env = std::getenv("KEELGUARD_CONTENT")) return env;
  return KEELGUARD_CONTENT_DIR;
}

// The parser's own explanation becomes the error text. An array or a bare number is valid JSON but
// has no named fields for ReadRecord, hence the object test.
json::Json Content::ParseFile(const std::string& name, const std::string& text) {
  std::string why;
  std::optional<json::Json> parsed = json::Parse(text, &why);
  if (!parsed) Fail(name, why);
  Require(parsed->is_object(), name, "expected a JSON object at the top");
  // Moved, since returning *parsed alone would copy the whole tree.
  return std::move(*parsed);
}

// Defined in this source file only, so other source files cannot instantiate it. The problems are
// gathered over the whole record and reported together.
template <class T>
void Content::ReadRecord(const std::string& file, const json::Json& json, T& out) const {
  json::Problems problems;
  json::Read(json, out, problems, "");
  if (!problems.Empty()) Fail(file, problems.Joined());
}

Content Content::Load(const std::filesystem::path& folder) {
  Texts texts;
  for (const char* name : kFiles) {
    std::optional<std::string> text;
    // An exception while reading becomes a ContentError here; a file without a text comes back as
    // an empty optional and is reported below.
    try {
      text = files::ReadText(folder / name);
    } catch (const std::exception& e) {
      Fail(name, e.what());
    }
    Require(text.has_value(), name, "missing (looked in {})", folder.string());
    texts[name] = std::move(*text);
  }
  // Every text is in hand before the first one is checked, so a missing sounds.json is reported
  // ahead of a wrong value in game.json. The folder is set afterwards, because FromTexts leaves it
  // empty.
  Content c = FromTexts(texts);
  c.folder_ = folder;
  return c;
}

Content Content::FromTexts(const Texts& texts) {
  // Returns a reference into texts, which outlives this call, so no text is copied. Entries under
  // names outside kFiles are ignored.
  auto text = [&](const char* name) -> const std::string& {
    auto it = texts.find(name);
    Require(it != texts.end(), name, "missing");
    return it->second;
  };
  Content c;
  c.ReadRecord(kGameFile, ParseFile(kGameFile, text(kGameFile)), c.game_);
  ValidateGame(c.game_);
  // A reference to the stored record, read again below once battle.json is in.
  const GameTuning& probe = c.game_;
  c.ReadRecord(kWorldFile, ParseFile(kWorldFile, text(kWorldFile)), c.world_);
  ValidateWorld(c.world_);
  c.ReadRecord(kUiFile, ParseFile(kUiFile, text(kUiFile)), c.ui_);
  for (float size : {c.ui_.titleSize, c.ui_.labelSize, c.ui_.smallSize})
    Require(size >= 16 && size <= 400, kUiFile,
            "text sizes (titleSize, labelSize, smallSize) must be 16 to 400 to stay readable");
  c.ReadRecord(kBattleFile, ParseFile(kBattleFile, text(kBattleFile)), c.battle_);
  ValidateBattle(c.battle_, kBattleFile);
  c.ReadRecord(kSoundsFile, ParseFile(kSoundsFile, text(kSoundsFile)), c.sounds_);
  ValidateSounds(c.sounds_);
  // Values of game.json that must agree with battle.json: the error names both.
  const size_t places = c.battle_.places.size(), heroes = c.battle_.heroes.size();
  // With 6 slots the table has 7 entries: 0 to 5 price the slots and entry 6 is the FULL mark. An
  // index equal to the number of open slots so stays inside the table even when all 6 are open.
  Require(probe.slotsCost.size() == places + 1, kGameFile,
          "slotsCost: {} entries for the {} slots of content/{} places; one more than the slots is needed",
          probe.slotsCost.size(), places, kBattleFile);
  // The sign is tested before the cast, since -1 as a size_t would be a huge number.
  for (size_t i = 0; i < probe.cards.size(); ++i)
    if (probe.cards[i].type == CardType::addHero)
      Require(probe.cards[i].ext >= 0 && static_cast<size_t>(probe.cards[i].ext) < heroes, kGameFile,
              "cards[{}] (addHero).ext: {} is not a hero level of content/{} heroes (0 to {})", i, probe.cards[i].ext,
              kBattleFile, heroes - 1);
  // Pack stores these limits with the records, so Unpack does not derive them again.
  c.limits_.heroLevels = static_cast<int>(heroes);
  c.limits_.slots = static_cast<int>(places);
  // The first row of the kind decides. A list of 6 entries gives level 5, as entry 0 is level 0.
  auto highest = [&](UpgradeType type) {
    for (const Upgrade& row : probe.upgrades)
      if (row.type == type) return static_cast<int>(row.items.size()) - 1;
    return 0;
  };
  // Has to run before the addition that follows: with 5 open-slot levels and 3 start-unit levels,
  // the open-slot limit ends at 8.
  for (UpgradeType type : {UpgradeType::addStartUnit, UpgradeType::addOpenSlot, UpgradeType::addMoney})
    c.limits_.upgradeLevels[static_cast<size_t>(type)] = highest(type);
  // Each start-unit level bought also raises the open-slot level, past its own table.
  c.limits_.upgradeLevels[static_cast<size_t>(UpgradeType::addOpenSlot)] += highest(UpgradeType::addStartUnit);
  // FNV-1a over the files' names and texts, in the order of kFiles.
  uint64_t hash = 14695981039346656037ull;
  // unsigned char keeps bytes above 127 from being sign-extended, and the product wraps modulo
  // 2^64, as FNV-1a expects.
  auto mix = [&hash](std::string_view bytes) {
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    hash = (hash ^ 0xff) * 1099511628211ull;  // an end mark: "ab" + "c" differs from "a" + "bc"
  };
  // Walks kFiles and not the map, which sorts by name. Reordering kFiles would change the hash of
  // unchanged content.
  for (const char* name : kFiles) {
    mix(name);
    mix(text(name));
  }
  // Room for 16 digits and the closing zero; the format pads small values with leading zeros.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  c.hash_ = hex;
  return c;
}

}  // namespace kg
