// The content records of the battle's units, one per hero level, enemy kind and obstacle kind, as
// content/battle.json spells them. The behaviours hold them as their tuning (Player and its Gun,
// Enemy, Box), so each value has one default, here, and a template copies a record whole.
#pragma once

#include <string>

#include "platform/data/Json.h"

namespace kg {

struct HeroSpec {
  float health = 100, damage = 10, speedAttack = 1, distanceAttack = 25, bulletSpeed = 30, power = 10;
  bool isExplosion = false;
  float rangeExplosion = 0;
  float scale = 1;
  static constexpr auto Fields() {
    using H = HeroSpec;
    using json::F;
    return std::tuple{F("health", &H::health),
                      F("damage", &H::damage),
                      F("speedAttack", &H::speedAttack),
                      F("distanceAttack", &H::distanceAttack),
                      F("bulletSpeed", &H::bulletSpeed),
                      F("power", &H::power),
                      F("isExplosion", &H::isExplosion),
                      F("rangeExplosion", &H::rangeExplosion),
                      F("scale", &H::scale)};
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
    return std::tuple{F("name", &E::name),
                      F("mesh", &E::mesh),
                      F("health", &E::health),
                      F("damage", &E::damage),
                      F("speedAttack", &E::speedAttack),
                      F("distanceAttack", &E::distanceAttack),
                      F("speed", &E::speed),
                      F("power", &E::power),
                      F("money", &E::money),
                      F("rangeExplosion", &E::rangeExplosion),
                      F("dist_to_die", &E::dist_to_die),
                      F("bulletSpeed", &E::bulletSpeed),
                      F("scale", &E::scale),
                      F("shooting", &E::shooting),
                      F("isBoss", &E::isBoss),
                      F("isDropCoin", &E::isDropCoin),
                      F("countShot", &E::countShot)};
  }
};

// A crate or rock: what a hit costs it and what it drops (a rock drops nothing).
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
    return std::tuple{F("name", &O::name),
                      F("mesh", &O::mesh),
                      F("variant", &O::variant),
                      F("health", &O::health),
                      F("scale", &O::scale),
                      F("isRock", &O::isRock),
                      F("dropCoin", &O::dropCoin),
                      F("dropCoinsNum", &O::dropCoinsNum),
                      F("dropDiamandsNum", &O::dropDiamandsNum)};
  }
};

}  // namespace kg
