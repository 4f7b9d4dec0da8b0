// The level scene's world: the camera following the vessel, the scrolling background with its ground
// tiles, and the input behaviour, built from content/world.json.
#pragma once

#include "platform/data/Json.h"
#include "platform/engine/Template.h"

namespace kg {

class Content;
struct BgTile;

void BuildLevelWorld(const Content& content, GameObject* vessel);
// A template of one background tile: its mesh, and its ground colliders on the layer "Ground".
Template BgTileTemplate(const BgTile& tile);
// The camera, the background and the obstacles as `dump game` shows them.
json::Json DescribeWorld();

}  // namespace kg
