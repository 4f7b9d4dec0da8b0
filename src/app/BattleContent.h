// The battle's content (content/battle.json): the vessel's slots, the hero of each level, the enemy
// kinds, the wave templates and the bonus wave. Plain records, read and checked at start.
#pragma once

#include <string>
#include <vector>

#include "platform/Json.h"

namespace kg {

struct HeroSpec {
  float health = 100, damage = 10, speedAttack = 1, distanceAttack = 25, bulletSpeed = 30, power = 10;
  bool isExplosion = false;
  float rangeExplosion = 0;
  float scale = 1;
  static constexpr auto Fields() {
    using H = HeroSpec;
    using json::F;
    return std::tuple{F("health", &H::health), F("damage", &H::damage), F("speedAttack", &H::speedAttack),
                      F("distanceAttack", &H::distanceAttack), F("bulletSpeed", &H::bulletSpeed), F("power", &H::power),
                      F("isExplosion", &H::isExplosion), F("rangeExplosion", &H::rangeExplosion), F("scale", &H::scale)};
  }
};

struct EnemySpec {
  std::string name;
  std::string mesh;
  float health = 10, damage = 5, speedAttack = 1.5f, distanceAttack = 15, speed = 5, power = 1, money = 1;
  float rangeExplosion = 10, dist_to_die = 2, bulletSpeed = 20, scale = 1;
  bool shooting = true, isBoss = false, isDropCoin = true;
  int countShot = 1;
  static constexpr auto Fields() {
    using E = EnemySpec;
    using json::F;
    return std::tuple{F("name", &E::name), F("mesh", &E::mesh), F("health", &E::health), F("damage", &E::damage),
                      F("speedAttack", &E::speedAttack), F("distanceAttack", &E::distanceAttack), F("speed", &E::speed),
                      F("power", &E::power), F("money", &E::money), F("rangeExplosion", &E::rangeExplosion),
                      F("dist_to_die", &E::dist_to_die), F("bulletSpeed", &E::bulletSpeed), F("scale", &E::scale),
                      F("shooting", &E::shooting), F("isBoss", &E::isBoss), F("isDropCoin", &E::isDropCoin),
                      F("countShot", &E::countShot)};
  }
};

// A row of `count` enemies of one kind across the wave, `z` units behind its front.
struct WaveRow {
  std::string kind;
  int count = 1;
  float z = 0;
  float spacing = 2.5f;
  static constexpr auto Fields() {
    return std::tuple{json::F("kind", &WaveRow::kind), json::F("count", &WaveRow::count), json::F("z", &WaveRow::z),
                      json::F("spacing", &WaveRow::spacing)};
  }
};

struct WaveSpec {
  float speed = 1;
  bool isBoss = false;
  float bossPos = 0;
  std::vector<WaveRow> rows;
  static constexpr auto Fields() {
    return std::tuple{json::F("speed", &WaveSpec::speed), json::F("isBoss", &WaveSpec::isBoss),
                      json::F("bossPos", &WaveSpec::bossPos), json::F("rows", &WaveSpec::rows)};
  }
};

struct BattleContent {
  std::vector<float> places;  // x of each slot on the vessel, slot 0 first
  std::vector<HeroSpec> heroes;  // by level, 0 to 4
  std::vector<EnemySpec> enemies;
  float timeNextGroup = 3;
  float startZ = 60;
  std::vector<WaveSpec> prefabGroups;
  WaveSpec prefabBonus;
  static constexpr auto Fields() {
    using B = BattleContent;
    using json::F;
    return std::tuple{F("places", &B::places), F("heroes", &B::heroes), F("enemies", &B::enemies),
                      F("timeNextGroup", &B::timeNextGroup), F("startZ", &B::startZ),
                      F("prefabGroups", &B::prefabGroups), F("prefabBonus", &B::prefabBonus)};
  }
  const EnemySpec* Enemy(const std::string& name) const {
    for (const auto& e : enemies)
      if (e.name == name) return &e;
    return nullptr;
  }
};

// Checks the values no game can run with; throws ContentError naming the file and the field.
void ValidateBattle(const BattleContent& battle, const std::string& file);

}  // namespace kg
