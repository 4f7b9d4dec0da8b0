// The names under which the game plays its sounds and music (content/sounds.json defines them). The
// content check refuses a sound bank that lacks one of them.
#pragma once

#include <array>
#include <string_view>

namespace kg::sounds {

// A hero's shot, by hero level 0 to 4.
inline constexpr std::array<std::string_view, 5> kShot{"shot0", "shot1", "shot2", "shot3", "shot4"};
inline constexpr std::string_view kHit = "hit";
inline constexpr std::string_view kEnemyDeath = "enemyDeath";
inline constexpr std::string_view kExplosion = "explosion";  // an enemy blowing up at the vessel
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kDiamond = "diamond";
inline constexpr std::string_view kMerge = "merge";
inline constexpr std::string_view kLevelUp = "levelUp";  // a merged hero stands up
inline constexpr std::string_view kHeroPlaced = "heroPlaced";
inline constexpr std::string_view kSlotOpened = "slotOpened";
inline constexpr std::string_view kCardChosen = "cardChosen";
inline constexpr std::string_view kTap = "tap";
inline constexpr std::string_view kWaveBanner = "waveBanner";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kFail = "fail";
inline constexpr std::string_view kBattleMusic = "battle";

// Every effect, for the content check.
inline constexpr std::array<std::string_view, 19> kEffects{
    kShot[0], kShot[1], kShot[2],    kShot[3],    kShot[4],    kHit, kEnemyDeath, kExplosion, kCoin, kDiamond,
    kMerge,   kLevelUp, kHeroPlaced, kSlotOpened, kCardChosen, kTap, kWaveBanner, kWin,       kFail};

}  // namespace kg::sounds
