// The level scene's interface: every window, panel and button, wired to the screen flow controller.
#pragma once

namespace kg {

class Content;
class GameManager;
void BuildLevelUi(const Content& content, GameManager& game);

}  // namespace kg
