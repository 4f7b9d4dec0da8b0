// The level's object templates, built from content: heroes by level, enemies by kind, waves, bullets,
// pickups and effects. Each factory builds a fresh hierarchy with every behaviour's fields set.
#pragma once

#include <string>

#include "app/BattleContent.h"
#include "platform/engine/Template.h"

namespace kg {

namespace templates {
// A short effect: a particle burst of `kind` that removes itself; for the eye alone (none is made
// where nothing watches).
Template Effect(const std::string& kind);
Template Pickup(bool isCoin);
Template Hero(const HeroSpec& stats, int level);
Template Enemy(const EnemySpec& stats);
Template Wave(const WaveSpec& stats, const BattleContent& battle);
// A crate or rock that sets itself down on the ground, with its bar, debris and effect.
Template Box(const ObstacleSpec& stats);
}  // namespace templates

}  // namespace kg
