// The level scene: the game controller, the managers, the vessel and the interface, built from content.
#pragma once

namespace kg {

class Content;
void BuildLevelScene(const Content& content);

}  // namespace kg
