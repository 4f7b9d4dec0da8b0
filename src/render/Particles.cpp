// The burst styles and the closed-form particle motion.
#include "render/Particles.h"

#include <map>
#include <string>

#include "render/Palette.h"

namespace kg::render {

namespace {

using namespace palette;

// Each multiplier spreads one input over the bits before the shifts mix them, and unsigned
// overflow simply wraps. The + 1 keeps index 0 and channel 0 from dropping out of the mix. Only
// the top 24 bits are kept, which a float holds exactly, so the result lies in [0, 1) and never
// rounds up to 1.
float Hash01(uint32_t seed, uint32_t index, uint32_t channel) {
  uint32_t h = seed * 0x9E3779B1u ^ (index + 1) * 0x85EBCA77u ^ (channel + 1) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Built on the first call and kept from then on. The transparent comparator std::less<> lets find
// take a string_view without making a std::string.
const std::map<std::string, BurstStyle, std::less<>>& Styles() {
  static const std::map<std::string, BurstStyle, std::less<>> styles = {
      {"muzzle",
       {.count = 7,
        .lifetime = 0.14f,
        .speed = 5.f,
        .spread = 0.25f,
        .drag = 4.f,
        .startSize = 0.09f,
        .startColor = Hex(0xFFF3B0),
        .endColor = Hex(0xFF9A3C, 0.f)}},
      {"hit",
       {.count = 9,
        .lifetime = 0.3f,
        .speed = 3.5f,
        .spread = 1.f,
        .gravity = 4.f,
        .drag = 3.f,
        .startSize = 0.08f,
        .startColor = Hex(0xFFD27A),
        .endColor = Hex(0xFF6A3C, 0.f)}},
      {"smoke",
       {.count = 10,
        .lifetime = 1.3f,
        .speed = 0.8f,
        .spread = 1.f,
        .gravity = -1.2f,
        .drag = 1.5f,
        .startSize = 0.25f,
        .endSize = 0.7f,
        .startColor = Hex(0x9AA3AB, 0.7f),
        .endColor = Hex(0xD8DDE0, 0.f)}},
      {"death",
       {.count = 16,
        .lifetime = 0.8f,
        .speed = 4.f,
        .spread = 1.f,
        .gravity = 9.f,
        .drag = 1.f,
        .startSize = 0.16f,
        .endSize = 0.05f,
        .startColor = Hex(0x5A4A6A),
        .endColor = Hex(0x2A2230, 0.f)}},
      {"create",
       {.count = 16,
        .lifetime = 0.9f,
        .speed = 1.6f,
        .spread = 1.f,
        .gravity = -2.5f,
        .drag = 1.f,
        .startSize = 0.12f,
        .startColor = Hex(0x9FF2FF),
        .endColor = Hex(0x4AB8F0, 0.f)}},
      {"impr",
       {.count = 16,
        .lifetime = 1.f,
        .speed = 1.8f,
        .spread = 1.f,
        .gravity = -3.f,
        .drag = 1.2f,
        .startSize = 0.14f,
        .startColor = Hex(0xFFE680),
        .endColor = Hex(0xFFB020, 0.f)}},
      {"merge",  // a merged hero stands up: a golden burst rising round it
       {.count = 28,
        .lifetime = 0.9f,
        .speed = 5.f,
        .spread = 1.f,
        .gravity = -2.f,
        .drag = 2.2f,
        .startSize = 0.24f,
        .endSize = 0.06f,
        .startColor = Hex(0xFFF2B0),
        .endColor = Hex(0xFFB020, 0.f)}},
      {"explosion",
       {.count = 26,
        .lifetime = 1.f,
        .speed = 6.f,
        .spread = 1.f,
        .gravity = 2.f,
        .drag = 2.5f,
        .startSize = 0.45f,
        .endSize = 0.15f,
        .startColor = Hex(0xFFC94A),
        .endColor = Hex(0x6A5A50, 0.f)}},
  };
  return styles;
}

}  // namespace

// The reference points at static storage, so callers may keep it. The fallback leaves the other
// fields at their defaults: full spread, no gravity or drag, white fading out while shrinking to
// nothing.
const BurstStyle& StyleOfBurst(std::string_view kind) {
  static const BurstStyle fallback{.count = 6, .lifetime = 0.4f, .speed = 1.5f, .startSize = 0.08f};
  auto it = Styles().find(kind);
  return it == Styles().end() ? fallback : it->second;
}

void EmitBurst(std::string_view kind, uint32_t seed, float age, Vector3 origin, Quaternion rotation, Vector3 scale,
               std::vector<Particle>& out) {
  const BurstStyle& s = StyleOfBurst(kind);
  // An age equal to the lifetime is already over, so t below stays in [0, 1).
  if (age < 0 || age >= s.lifetime) return;
  float t = age / s.lifetime;
  // Only x is read, so scale is taken as uniform. It multiplies speed, fall and particle size
  // alike, which keeps a burst's proportions.
  float size = std::max(std::abs(scale.x), 1e-3f);
  // Distance travelled under linear drag: v0 (1 - e^(-k t)) / k.
  float travel = s.drag > 0 ? (1.f - std::exp(-s.drag * age)) / s.drag : age;
  // Each random trait reads its own hash channel, 0 to 4; sharing one would tie, say, speed to
  // direction.
  for (int i = 0; i < s.count; ++i) {
    auto u = static_cast<uint32_t>(i);
    // A direction in a cone around forward: spread 1 opens it to the whole sphere.
    float cosTheta = 1.f - s.spread * 2.f * Hash01(seed, u, 0);
    // With spread 0.25 the cosine runs from 1 down to 0.5, a cone of 60 degrees around forward.
    // The max stops rounding from handing sqrt a negative number.
    float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    float phi = 2.f * Mathf::PI * Hash01(seed, u, 1);
    Vector3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    float speed = s.speed * (0.55f + 0.9f * Hash01(seed, u, 2)) * size;
    // For "muzzle" at 0.1 s, travel is (1 - e^-0.4) / 4, about 0.082, so a particle at speed 5 has
    // gone 0.41 units instead of 0.5.
    Vector3 p = origin + rotation * dir * (speed * travel);
    // Gravity pulls along world y whatever the rotation, and drag does not slow it: "death" at 0.5
    // s has dropped 0.5 * 9 * 0.25 = 1.125 units at size 1.
    p.y -= 0.5f * s.gravity * age * age * size;
    // Particles fade at 0.8 to 1.2 times the burst's pace. The fastest finish at t = 0.83, and
    // without the clamp the unclamped lerps would run past the end colour and size.
    float fade = std::clamp(t * (0.8f + 0.4f * Hash01(seed, u, 3)), 0.f, 1.f);
    Color color = Color::LerpUnclamped(s.startColor, s.endColor, fade);
    float shade = 0.8f + 0.35f * Hash01(seed, u, 4);  // neighbours differ a little, so a cloud has depth
    color = {color.r * shade, color.g * shade, color.b * shade, color.a};
    out.push_back({p, Mathf::LerpUnclamped(s.startSize, s.endSize, fade) * size, color});
  }
}

}  // namespace kg::render
