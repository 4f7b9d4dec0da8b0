// The battle's content (content/battle.json): the vessel's slots, the hero of each level, the enemy
// kinds, the wave templates and the bonus wave. Plain records, read and checked at start; the units'
// own records are the battle's (battle/UnitRecords.h), held by the behaviours they tune.
#pragma once

#include <string>
#include <vector>

#include "battle/UnitRecords.h"
#include "platform/data/Json.h"

namespace kg {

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

// An obstacle that arrives with a wave, at (`x`, `z` units behind the wave's front); it is set down
// on the ground there and scrolls with it.
struct BoxPlacement {
  std::string kind;
  float x = 0, z = 0;
  static constexpr auto Fields() {
    return std::tuple{json::F("kind", &BoxPlacement::kind), json::F("x", &BoxPlacement::x),
                      json::F("z", &BoxPlacement::z)};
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
  std::vector<float> places;     // x of each slot on the vessel, slot 0 first
  float vesselHeight = 1;        // the deck rides this far above the ground's base, clear of its hills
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
    return std::tuple{
        F("places", &B::places),   F("vesselHeight", &B::vesselHeight), F("heroes", &B::heroes),
        F("enemies", &B::enemies), F("obstacles", &B::obstacles),       F("timeNextGroup", &B::timeNextGroup),
        F("startZ", &B::startZ),   F("prefabGroups", &B::prefabGroups), F("prefabBonus", &B::prefabBonus)};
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
