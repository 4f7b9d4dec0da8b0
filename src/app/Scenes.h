// The scenes of the build, by build index: 0 "loading" (the LevelManager) and 1 "level" (a game).
#pragma once

namespace kg {

class Content;
class Engine;

inline constexpr int kLoadingScene = 0;
inline constexpr int kLevelScene = 1;

// Registers the scenes built from `content`, gives the player record the limits it sets and holds the
// preferences to the keys the game keeps.
void RegisterScenes(Engine& engine, const Content& content);

}  // namespace kg
