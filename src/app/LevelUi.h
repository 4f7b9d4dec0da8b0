// The level scene's interface: every window, panel and button, wired to the screen flow controller.
#pragma once

namespace kg {

class Content;
class GameManager;
// Returns the interface's root object (the canvas, carrying the screen flow controller).
class GameObject;
GameObject* BuildLevelUi(const Content& content, GameManager& game);

}  // namespace kg
