// The game's colours in one place, so every model, effect and panel speaks the same calm palette.
#pragma once

#include "platform/engine/Math.h"

namespace kg::render::palette {

// Takes the three bytes from the top down and scales 0..255 to 0..1: 0x8EC3E6 splits into 142, 195
// and 230 and gives about 0.557, 0.765 and 0.902. Bits above the low 24 are masked away, so
// opacity comes from the second argument alone. Being constexpr, it lets the constants below exist
// before any run-time initialisation.
constexpr Color Hex(unsigned rgb, float alpha = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
          static_cast<float>(rgb & 0xff) / 255.f, alpha};
}

// Sky and light.
inline constexpr Color kSkyTop = Hex(0x8EC3E6);
// The scene's fragment shader repeats this colour as its own constant, 216, 232 and 238 over 255
// being 0.847, 0.91 and 0.933. Change both together, or distant models fade to a different tone
// than the horizon behind them.
inline constexpr Color kFog = Hex(0xD8E8EE);
inline constexpr Color kSea = Hex(0x6FA9B8);
// The frame clear takes the red, green and blue from here and passes its own alpha of 1.
inline constexpr Color kLetterbox = Hex(0x1E2A36);

// Shared materials.
inline constexpr Color kWood = Hex(0xC49A6C);
inline constexpr Color kWoodDark = Hex(0x8A6240);
inline constexpr Color kNavy = Hex(0x35506B);
inline constexpr Color kNavyDark = Hex(0x263B50);
inline constexpr Color kCream = Hex(0xEFE3C8);
inline constexpr Color kSteel = Hex(0x7D8A96);
inline constexpr Color kGunmetal = Hex(0x3C4450);
inline constexpr Color kSkin = Hex(0xF1C9A5);
inline constexpr Color kEyeDark = Hex(0x1F2430);
inline constexpr Color kWhite = Hex(0xFAFAF5);
inline constexpr Color kGold = Hex(0xF2C14E);
inline constexpr Color kGoldDark = Hex(0xC8912E);
inline constexpr Color kGem = Hex(0x5BC8EB);
inline constexpr Color kGemDeep = Hex(0x2E8FC0);
inline constexpr Color kShield = Hex(0x8FDcF8, 0.16f);
inline constexpr Color kBulletHero = Hex(0xFFE27A);
inline constexpr Color kBulletEnemy = Hex(0xFF5C7A);
inline constexpr Color kBrass = Hex(0xD9A441);
inline constexpr Color kRock = Hex(0x9A938A);
inline constexpr Color kRockDark = Hex(0x76706A);

// Enemies: one hue each, so a glance tells them apart.
inline constexpr Color kWalker = Hex(0xE0735E);
inline constexpr Color kShooter = Hex(0x9B7BC8);
inline constexpr Color kHeavy = Hex(0x6F8A4E);
inline constexpr Color kBoss = Hex(0x8E2F3C);
inline constexpr Color kEnemyEye = Hex(0xFFE36E);

// Sceneries: meadow, dunes, rocky pass (their fields take the scenery colour of the content).
inline constexpr Color kGrassDark = Hex(0x6FA052);
inline constexpr Color kPath = Hex(0xDCC9A0);
inline constexpr Color kLeaf = Hex(0x5E9E4E);
inline constexpr Color kLeafLight = Hex(0x84C26A);
inline constexpr Color kSandDark = Hex(0xD4AD72);
inline constexpr Color kCactus = Hex(0x6FA35E);
inline constexpr Color kMesa = Hex(0xC98A5E);
inline constexpr Color kPine = Hex(0x3F7562);

// Interface.
inline constexpr Color kPanel = Hex(0x23364A, 0.86f);
inline constexpr Color kPanelLight = Hex(0xF7F1E3);
inline constexpr Color kButton = Hex(0x4FB286);
inline constexpr Color kButtonOff = Hex(0x8C98A4);
inline constexpr Color kText = Hex(0xFFFFFF);
inline constexpr Color kTextDark = Hex(0x23364A);
inline constexpr Color kOutline = Hex(0x1B2A38);
inline constexpr Color kSkinPlate = Hex(0x9DBCD6);     // behind a hero in the shop: light and dark skins read
inline constexpr Color kSkinPlateRim = Hex(0x3E5C7A);  // on it
inline constexpr Color kBarBack = Hex(0x1B2A38, 0.75f);
inline constexpr Color kBarHero = Hex(0x6BD66B);
inline constexpr Color kBarEnemy = Hex(0xF0584B);

}  // namespace kg::render::palette
