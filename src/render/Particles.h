// Particle bursts by kind, animated from the burst's age alone: every particle's path is a function
// of (seed, index, age), so the renderer needs no particle state and a frame can be redrawn exactly.
// Kinds: muzzle, hit, smoke, death, create, impr, merge, explosion; any other kind is a small white puff.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace kg::render {

struct BurstStyle {
  int count = 8;
  float lifetime = 0.5f;  // seconds of game time
  float speed = 2.f;      // initial speed, world units per second
  float spread = 1.f;     // 0 = along the emitter's forward only, 1 = every direction
  float gravity = 0.f;    // downward acceleration (negative rises)
  float drag = 0.f;       // share of the speed lost per second
  float startSize = 0.1f, endSize = 0.f;
  Color startColor = Color::White(), endColor = Color::White().WithAlpha(0.f);
};

struct Particle {
  Vector3 position;  // world
  float size;
  Color color;
};

const BurstStyle& StyleOfBurst(std::string_view kind);

// Appends the particles of one burst, `age` seconds after it was played, emitted at `origin` facing
// `rotation` (local +z is forward). Nothing is added once the burst is over or before it started.
void EmitBurst(std::string_view kind, uint32_t seed, float age, Vector3 origin, Quaternion rotation, Vector3 scale,
               std::vector<Particle>& out);

}  // namespace kg::render
