// The scenes of the build, by build index: 0 "loading" (the LevelManager) and 1 "level" (a game).
#pragma once

namespace kg {

class Content;
class Engine;

inline constexpr int kLoadingScene = 0;
inline constexpr int kLevelScene = 1;

// Whether the frame just ticked shows a scene complete, so that a host draws it: a level scene from its
// second frame on (its behaviours start in the first, the interface shows their values, the wave number
// and the prices, from the second), any scene that has run a second. Until then a host draws nothing
// and the screen keeps the last frame it showed (or the page's loading cover): a replay or a reset
// goes from there straight to the new game's first complete frame.
bool ShowsCompleteScene(const Engine& engine);

// Registers the scenes built from `content`, gives the player record the limits it sets and holds the
// preferences to the keys the game keeps.
void RegisterScenes(Engine& engine, const Content& content);

}  // namespace kg
