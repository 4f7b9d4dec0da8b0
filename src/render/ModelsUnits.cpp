// Heroes (one model per level, skins by variant) and the four enemies. Heroes grow in size and gear
// with level; enemies differ in shape first and hue second, so they read at a glance.
#include <array>

#include "render/Models.h"
#include "render/Palette.h"

namespace kg::render {

namespace {

using namespace palette;

struct Skin {
  Color primary, secondary, accent;
};

// Skin 0 is the free look; the others are bought. Odd skins add a visor, skins from 4 on a plume,
// the last one is gold with a crown.
constexpr std::array<Skin, 11> kSkins = {{
    {Hex(0x4A90C2), Hex(0x2F5F86), Hex(0xF2C14E)},  // 0 sea blue
    {Hex(0xD95D4E), Hex(0x8E3A30), Hex(0xF4E3B5)},  // 1 coral
    {Hex(0x5FAE6E), Hex(0x3A7146), Hex(0xF2E394)},  // 2 fern
    {Hex(0x9B7BC8), Hex(0x5E4A86), Hex(0x9FE3E0)},  // 3 lavender
    {Hex(0xE59A3C), Hex(0x9A5B1E), Hex(0x3C4450)},  // 4 amber
    {Hex(0x3FB5B0), Hex(0x227370), Hex(0xFFD6A0)},  // 5 teal
    {Hex(0xE889A8), Hex(0x9E4C6A), Hex(0xFFFFFF)},  // 6 rose
    {Hex(0x5A6472), Hex(0x2E343D), Hex(0xFF6B5A)},  // 7 shadow
    {Hex(0xF4F1E8), Hex(0x9AA7B3), Hex(0x4A90C2)},  // 8 frost
    {Hex(0x2E3F73), Hex(0x1B2547), Hex(0xF2C14E)},  // 9 midnight
    {Hex(0xF2C14E), Hex(0xC8912E), Hex(0xFFFFFF)},  // 10 royal gold
}};

const Quaternion kNoTurn = Quaternion::Identity();

void Eyes(MeshBuilder& b, Vector3 center, float spacing, float size, Color color) {
  b.Box(center + Vector3{-spacing, 0, 0}, {size, size * 1.3f, size * 0.5f}, color);
  b.Box(center + Vector3{spacing, 0, 0}, {size, size * 1.3f, size * 0.5f}, color);
}

}  // namespace

MeshData BuildHero(int level, int variant) {
  level = std::clamp(level, 0, 4);
  variant = std::clamp(variant, 0, static_cast<int>(kSkins.size()) - 1);
  const Skin& skin = kSkins[static_cast<size_t>(variant)];
  // The battle scales heroes up by level as well; the model adds a little height and its gear.
  const float s = 1.8f * (1.f + 0.05f * static_cast<float>(level));
  MeshBuilder b;
  auto at = [s](float x, float y, float z) { return Vector3{x * s, y * s, z * s}; };
  auto size = [s](float x, float y, float z) { return Vector3{x * s, y * s, z * s}; };

  // Legs, body, belt.
  b.Box(at(-0.12f, 0.14f, 0), size(0.16f, 0.28f, 0.2f), skin.secondary);
  b.Box(at(0.12f, 0.14f, 0), size(0.16f, 0.28f, 0.2f), skin.secondary);
  b.Prism(at(0, 0.26f, 0), 0.27f * s, 0.23f * s, 0.36f * s, 8, skin.primary, kNoTurn, Mathf::PI / 8);
  b.Box(at(0, 0.3f, 0), size(0.56f, 0.07f, 0.5f), skin.secondary);
  // Head with eyes; from level 1 a helmet.
  b.Ball(at(0, 0.78f, 0), size(0.2f, 0.19f, 0.2f), kSkin, 1);
  Eyes(b, at(0, 0.8f, 0.18f), 0.07f * s, 0.045f * s, kEyeDark);
  if (level >= 1) {
    b.Prism(at(0, 0.82f, -0.01f), 0.225f * s, 0.16f * s, 0.14f * s, 8, skin.secondary, kNoTurn, Mathf::PI / 8);
    b.Box(at(0, 0.84f, 0.14f), size(0.34f, 0.05f, 0.16f), skin.secondary);  // brim
  }
  // Arms holding the gun, which grows with level.
  b.Box(at(-0.3f, 0.52f, 0.08f), size(0.11f, 0.26f, 0.11f), skin.primary);
  b.Box(at(0.3f, 0.52f, 0.08f), size(0.11f, 0.26f, 0.11f), skin.primary);
  const float gunY = 0.56f, gunLength = 0.34f + 0.1f * static_cast<float>(level);
  b.Box(at(0.18f, gunY, 0.2f + gunLength * 0.5f), size(0.1f, 0.12f, gunLength), kGunmetal);
  b.Box(at(0.18f, gunY - 0.07f, 0.22f), size(0.06f, 0.12f, 0.08f), kGunmetal);  // grip
  if (level >= 3) b.Box(at(0.05f, gunY, 0.2f + gunLength * 0.45f), size(0.07f, 0.08f, gunLength * 0.9f), kGunmetal);
  if (level >= 4) b.Ball(at(0.18f, gunY, 0.2f + gunLength), size(0.06f, 0.06f, 0.04f), skin.accent, 0);
  // Gear from level 2: shoulder pads and a backpack; level 3: a chest plate; level 4: a cape.
  if (level >= 2) {
    b.Ball(at(-0.3f, 0.64f, 0), size(0.11f, 0.08f, 0.12f), skin.accent, 1);
    b.Ball(at(0.3f, 0.64f, 0), size(0.11f, 0.08f, 0.12f), skin.accent, 1);
    b.Box(at(0, 0.45f, -0.26f), size(0.34f, 0.3f, 0.14f), skin.secondary);
  }
  if (level >= 3) b.Box(at(0, 0.46f, 0.2f), size(0.3f, 0.22f, 0.07f), skin.accent);
  if (level >= 4) {
    Quaternion lean = Quaternion::Euler({-12, 0, 0});
    b.Box(at(0, 0.36f, -0.36f), size(0.46f, 0.52f, 0.04f), skin.secondary, lean);
  }
  // Skin parts.
  if (variant % 2 == 1) b.Box(at(0, 0.8f, 0.19f), size(0.3f, 0.07f, 0.05f), skin.accent);  // visor
  if (variant >= 4 && variant < 10) {
    b.Prism(at(0, 0.95f, -0.02f), 0.05f * s, 0.02f * s, 0.22f * s, 5, skin.accent, Quaternion::Euler({-20, 0, 0}));
  }
  if (variant == 10) {  // crown
    for (int i = 0; i < 5; ++i) {
      float a = 2.f * Mathf::PI * static_cast<float>(i) / 5.f;
      b.Prism(at(std::cos(a) * 0.13f, 0.94f, std::sin(a) * 0.13f), 0.05f * s, 0, 0.12f * s, 4, kGold);
    }
    b.Prism(at(0, 0.92f, 0), 0.17f * s, 0.17f * s, 0.04f * s, 10, kGold);
  }
  return b.Take();
}

namespace {

MeshData EnemyShape(std::string_view kind) {
  MeshBuilder b;
  if (kind == "enemy_walker") {  // a squat four-legged critter
    for (float x : {-0.25f, 0.25f})
      for (float z : {-0.2f, 0.2f}) b.Prism({x, 0, z}, 0.08f, 0.06f, 0.3f, 5, Hex(0xA8503F));
    b.Ball({0, 0.52f, 0}, {0.42f, 0.32f, 0.4f}, kWalker, 1);
    b.Ball({-0.14f, 0.64f, 0.3f}, {0.1f, 0.11f, 0.08f}, kWhite, 0);
    b.Ball({0.14f, 0.64f, 0.3f}, {0.1f, 0.11f, 0.08f}, kWhite, 0);
    Eyes(b, {0, 0.64f, 0.38f}, 0.14f, 0.05f, kEyeDark);
    b.Prism({-0.2f, 0.78f, 0.05f}, 0.06f, 0, 0.16f, 4, kCream, Quaternion::Euler({0, 0, 25}));
    b.Prism({0.2f, 0.78f, 0.05f}, 0.06f, 0, 0.16f, 4, kCream, Quaternion::Euler({0, 0, -25}));
  } else if (kind == "enemy_shooter") {  // tall, one eye, a cannon arm
    b.Prism({0, 0, 0}, 0.3f, 0.22f, 0.12f, 8, Hex(0x5E4A86));
    b.Prism({0, 0.12f, 0}, 0.2f, 0.24f, 0.8f, 7, kShooter);
    b.Ball({0, 1.08f, 0}, {0.26f, 0.26f, 0.24f}, kShooter, 1);
    b.Ball({0, 1.1f, 0.18f}, {0.13f, 0.13f, 0.08f}, kEnemyEye, 1);
    b.Box({0, 1.1f, 0.26f}, {0.06f, 0.08f, 0.02f}, kEyeDark);
    b.Box({0.34f, 0.72f, 0.18f}, {0.14f, 0.14f, 0.6f}, kGunmetal);
    b.Prism({0.34f, 0.72f, 0.48f}, 0.07f, 0.07f, 0.06f, 6, kBulletEnemy, Quaternion::Euler({90, 0, 0}));
    b.Prism({0, 1.3f, 0}, 0.03f, 0.01f, 0.22f, 4, kGunmetal);
    b.Ball({0, 1.54f, 0}, {0.05f, 0.05f, 0.05f}, kBulletEnemy, 0);
  } else if (kind == "enemy_heavy") {  // wide armoured brute with horns
    b.Box({-0.32f, 0.22f, 0}, {0.32f, 0.44f, 0.36f}, Hex(0x4E6337));
    b.Box({0.32f, 0.22f, 0}, {0.32f, 0.44f, 0.36f}, Hex(0x4E6337));
    b.Box({0, 0.78f, 0}, {1.2f, 0.7f, 0.8f}, kHeavy);
    b.Box({0, 0.8f, 0.42f}, {0.8f, 0.5f, 0.08f}, kSteel);
    b.Ball({-0.7f, 1.1f, 0}, {0.3f, 0.22f, 0.34f}, kSteel, 1);
    b.Ball({0.7f, 1.1f, 0}, {0.3f, 0.22f, 0.34f}, kSteel, 1);
    b.Box({-0.72f, 0.66f, 0.1f}, {0.26f, 0.5f, 0.3f}, kHeavy);
    b.Box({0.72f, 0.66f, 0.1f}, {0.26f, 0.5f, 0.3f}, kHeavy);
    b.Box({0, 1.25f, 0.05f}, {0.44f, 0.3f, 0.4f}, Hex(0x5B7340));
    Eyes(b, {0, 1.27f, 0.26f}, 0.1f, 0.06f, kEnemyEye);
    b.Prism({-0.2f, 1.38f, 0}, 0.08f, 0, 0.3f, 5, kCream, Quaternion::Euler({0, 0, 35}));
    b.Prism({0.2f, 1.38f, 0}, 0.08f, 0, 0.3f, 5, kCream, Quaternion::Euler({0, 0, -35}));
  } else {  // enemy_boss: a huge spiked brute with a crown and glowing eyes
    b.Box({-0.45f, 0.35f, 0}, {0.45f, 0.7f, 0.5f}, Hex(0x5E1F28));
    b.Box({0.45f, 0.35f, 0}, {0.45f, 0.7f, 0.5f}, Hex(0x5E1F28));
    b.Ball({0, 1.4f, 0}, {0.95f, 0.8f, 0.75f}, kBoss, 1);
    b.Ball({0, 1.3f, 0.5f}, {0.6f, 0.5f, 0.3f}, Hex(0xB85A5A), 1);
    b.Ball({0, 2.15f, 0.1f}, {0.42f, 0.36f, 0.38f}, kBoss, 1);
    Eyes(b, {0, 2.2f, 0.44f}, 0.15f, 0.09f, kEnemyEye);
    b.Box({0, 2.0f, 0.46f}, {0.32f, 0.06f, 0.04f}, kWhite);  // teeth
    for (int i = 0; i < 6; ++i) {
      float a = 2.f * Mathf::PI * static_cast<float>(i) / 6.f;
      b.Prism({std::cos(a) * 0.28f, 2.42f, std::sin(a) * 0.28f}, 0.08f, 0, 0.22f, 4, kGold);
    }
    b.Prism({0, 2.38f, 0}, 0.33f, 0.33f, 0.07f, 12, kGoldDark);
    for (float side : {-1.f, 1.f}) {
      b.Ball({side * 1.05f, 1.6f, 0.1f}, {0.35f, 0.3f, 0.35f}, Hex(0x6E2530), 1);
      b.Box({side * 1.15f, 1.05f, 0.25f}, {0.3f, 0.7f, 0.3f}, kBoss);
      for (float z : {0.3f, 0.45f})
        b.Prism({side * 1.15f, 0.6f, z}, 0.05f, 0, 0.18f, 4, kCream, Quaternion::Euler({180, 0, 0}));
      for (float y : {1.3f, 1.7f})
        b.Prism({side * 0.5f, y, -0.6f}, 0.12f, 0, 0.35f, 4, kGold, Quaternion::Euler({-70, 0, 0}));
    }
  }
  return b.Take();
}

}  // namespace

MeshData BuildEnemy(std::string_view kind) {
  // Shapes are drawn facing +z; enemies walk toward the vessel unturned, so they are turned around
  // here, and sized to stand about two units tall, as the battle's colliders expect.
  float size = kind == "enemy_walker" ? 1.7f : kind == "enemy_shooter" ? 1.4f : kind == "enemy_heavy" ? 1.25f : 0.85f;
  MeshBuilder b;
  b.Append(EnemyShape(kind), {}, Vector3::One() * size, Quaternion::Euler({0, 180, 0}));
  return b.Take();
}

}  // namespace kg::render
