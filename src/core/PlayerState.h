// The player record: all progress in one plain record, saved as JSON text under "player_state".
// Member names and their order are the save format; do not rename or reorder fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace kg {

enum class UpgradeType { addStartUnit = 0, addOpenSlot = 1, addMoney = 2 };

struct ShopItem {
  bool isBuy = false;
  bool isLock = false;
  static constexpr auto Fields() {
    return std::tuple{json::F("isBuy", &ShopItem::isBuy), json::F("isLock", &ShopItem::isLock)};
  }
};

struct UnitItem {
  int slot = 0;
  int level = 0;
  static constexpr auto Fields() {
    return std::tuple{json::F("slot", &UnitItem::slot), json::F("level", &UnitItem::level)};
  }
};

struct UpgradeInfo {
  UpgradeType type = UpgradeType::addStartUnit;
  int level = 0;
  static constexpr auto Fields() {
    return std::tuple{json::F("type", &UpgradeInfo::type), json::F("level", &UpgradeInfo::level)};
  }
};

struct PlayerState {
  static constexpr int SkinCount = 11;

  float money = 0;
  int diamond = 0;
  int level = 0;
  int item = 0;
  bool vibration = true;
  bool music = false;
  int progressSkin = 0;
  std::vector<ShopItem> ShopItems = std::vector<ShopItem>(SkinCount);
  // Units are held by pointer so that a hero can keep a reference to its own record while the list
  // grows and shrinks; the list owns them.
  std::vector<std::shared_ptr<UnitItem>> units;
  std::vector<int> slots;
  int indexGroup = 0;
  int indexArt = 0;
  int indexWinGroup = -1;
  std::vector<UpgradeInfo> upgrades;
  bool IsLose = false;
  int LoseWave = -1;
  int Improvements = 0;
  float SpeedAttack = 1.f;
  float DistanceAttack = 1.f;
  float Damage = 1.f;
  float Health = 1.f;
  float Income = 1.f;
  int countReplays = 0;
  bool isFirstGame = false;
  bool IsNewGame = false;

  static constexpr auto Fields() {
    using P = PlayerState;
    using json::F;
    return std::tuple{F("money", &P::money),
                      F("diamond", &P::diamond),
                      F("level", &P::level),
                      F("item", &P::item),
                      F("vibration", &P::vibration),
                      F("music", &P::music),
                      F("progressSkin", &P::progressSkin),
                      F("ShopItems", &P::ShopItems),
                      F("units", &P::units),
                      F("slots", &P::slots),
                      F("indexGroup", &P::indexGroup),
                      F("indexArt", &P::indexArt),
                      F("indexWinGroup", &P::indexWinGroup),
                      F("upgrades", &P::upgrades),
                      F("IsLose", &P::IsLose),
                      F("LoseWave", &P::LoseWave),
                      F("Improvements", &P::Improvements),
                      F("SpeedAttack", &P::SpeedAttack),
                      F("DistanceAttack", &P::DistanceAttack),
                      F("Damage", &P::Damage),
                      F("Health", &P::Health),
                      F("Income", &P::Income),
                      F("countReplays", &P::countReplays),
                      F("isFirstGame", &P::isFirstGame),
                      F("IsNewGame", &P::IsNewGame)};
  }
};

// What a stored record may hold. Counts and wave numbers are bounded by what a game can reach;
// hero levels, slots and upgrade levels by the content the app runs with (the app sets them from it
// at start; the defaults here only bound what a record may ask for).
struct RecordLimits {
  static constexpr int kMaxWave = 1'000'000;       // about a year of waves without a stop
  static constexpr int kMaxCount = 1'000'000'000;  // tiles passed, replays, card choices
  static constexpr float kMinMultiplier = 1e-3f;   // the run multipliers stay within these
  static constexpr float kMaxMultiplier = 1e6f;
  int heroLevels = 64;                           // hero levels 0 to heroLevels - 1 exist
  int slots = 64;                                // the vessel's slots 0 to slots - 1
  std::array<int, 3> upgradeLevels{64, 64, 64};  // the highest level of each UpgradeType
};

// A run multiplier after a change: within the limits, so that no product of cards grows without end.
float BoundMultiplier(float value);

// Compact JSON text of the record, in the save format.
std::string ToSaveText(const PlayerState& state);
// Parses save text into `out`. Returns false, with the reason in `problems`, when the text is not a
// JSON object at all. Otherwise members of the wrong type, unknown members and numbers that do not
// fit keep their defaults, members out of `limits` are clamped or dropped, a member named twice is
// read with its last value, and each is listed in `problems`.
bool FromSaveText(const std::string& text, PlayerState& out, json::Problems& problems, const RecordLimits& limits = {});

}  // namespace kg

namespace kg::json {
template <>
struct EnumNames<UpgradeType> {
  static constexpr std::array<std::string_view, 3> names{"addStartUnit", "addOpenSlot", "addMoney"};
};
}  // namespace kg::json
