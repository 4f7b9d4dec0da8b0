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

// A crate or rock: what a hit costs it and what it drops.
struct ObstacleSpec {
  std::string name;
  std::string mesh;  // "crate" or "rock"
  int variant = 0;   // the look within the mesh kind (a crate of diamonds shows as variant 1)
  float health = 30, scale = 1;
  bool isRock = false, dropCoin = true;
  int dropCoinsNum = 3, dropDiamandsNum = 1;
  static constexpr auto Fields() {
    using O = ObstacleSpec;
    using json::F;
    return std::tuple{F("name", &O::name), F("mesh", &O::mesh), F("variant", &O::variant), F("health", &O::health),
                      F("scale", &O::scale), F("isRock", &O::isRock), F("dropCoin", &O::dropCoin),
                      F("dropCoinsNum", &O::dropCoinsNum), F("dropDiamandsNum", &O::dropDiamandsNum)};
  }
};

// An obstacle that arrives with a wave, at (`x`, `z` units behind the wave's front); it is set down
// on the ground there and scrolls with it.
struct BoxPlacement {
  std::string kind;
  float x = 0, z = 0;
  static constexpr auto Fields() {
    return std::tuple{json::F("kind", &BoxPlacement::kind), json::F("x", &BoxPlacement::x), json::F("z", &BoxPlacement::z)};
  }
};

struct WaveSpec {
  float speed = 1;
  bool isBoss = false;
  float bossPos = 0;
  std::vector<WaveRow> rows;
  std::vector<BoxPlacement> boxes;
  static constexpr auto Fields() {
    return std::tuple{json::F("speed", &WaveSpec::speed), json::F("isBoss", &WaveSpec::isBoss),
                      json::F("bossPos", &WaveSpec::bossPos), json::F("rows", &WaveSpec::rows),
                      json::F("boxes", &WaveSpec::boxes)};
  }
};

struct BattleContent {
  std::vector<float> places;  // x of each slot on the vessel, slot 0 first
  float vesselHeight = 1;     // the deck rides this far above the ground's base, clear of its hills
  std::vector<HeroSpec> heroes;  // by level, 0 to 4
  std::vector<EnemySpec> enemies;
  std::vector<ObstacleSpec> obstacles;
  float timeNextGroup = 3;
  float startZ = 60;
  std::vector<WaveSpec> prefabGroups;
  WaveSpec prefabBonus;
  static constexpr auto Fields() {
    using B = BattleContent;
    using json::F;
    return std::tuple{F("places", &B::places), F("vesselHeight", &B::vesselHeight), F("heroes", &B::heroes), F("enemies", &B::enemies),
                      F("obstacles", &B::obstacles), F("timeNextGroup", &B::timeNextGroup), F("startZ", &B::startZ),
                      F("prefabGroups", &B::prefabGroups), F("prefabBonus", &B::prefabBonus)};
  }
  const EnemySpec* Enemy(const std::string& name) const {
    for (const auto& e : enemies)
      if (e.name == name) return &e;
    return nullptr;
  }
  const ObstacleSpec* Obstacle(const std::string& name) const {
    for (const auto& o : obstacles)
      if (o.name == name) return &o;
    return nullptr;
  }
};

// Checks the values no game can run with; throws ContentError naming the file and the field.
void ValidateBattle(const BattleContent& battle, const std::string& file);

}  // namespace kg
