// The level scene's interface: every window, panel and button, wired to the screen flow controller.
#pragma once

namespace kg {

class GameManager;
// Returns the interface's root object (the canvas, carrying the screen flow controller).
class GameObject;
struct UiTheme;
GameObject* BuildLevelUi(const UiTheme& theme, GameManager& game);

}  // namespace kg
