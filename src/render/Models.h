// The game's models by mesh kind, built in code. Every model stands on y = 0 and faces +z, one world
// unit being about a level-0 hero's height. Sizes the battle's templates can rely on:
//   heroes       0.95 (hero0) to 1.6 (hero4) tall; variants 0-10 are the skins
//   enemies      walker 0.9, shooter 1.4, heavy 1.5 (and wide), boss 2.6 tall
//   vessel       11 wide (x) by 4 deep (z); its deck top is at y = 1
//   slot, lock   a pad 1.3 across, 0.12 high; a padlock 0.7 tall
//   shield       a unit sphere (radius 1), translucent
//   pickups      coin 0.6 across, diamond 0.55 tall, crate and rock about 1
//   ground_N     60 long (z from -30 to 30), 90 wide, top at y = 0
// An unknown kind is the neutral box (1 unit), so missing content shows instead of crashing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/Mesh.h"

namespace kg::render {

enum class Finish {
  Matte,        // lit by the sun and the sky
  Glowing,      // its own light (bullets), lit half
  Translucent,  // drawn after the opaque scene, blended, with a rim (the shield)
};

struct ModelInfo {
  Finish finish = Finish::Matte;
  float shadowRadius = 0;  // a soft round shadow under it on the ground; 0 for none
};

MeshData BuildModel(std::string_view kind, int variant);
ModelInfo DescribeModel(std::string_view kind);
bool IsKnownModel(std::string_view kind);
const std::vector<std::string>& ModelKinds();

// Builders by family (Models*.cpp).
MeshData BuildHero(int level, int variant);
MeshData BuildEnemy(std::string_view kind);
MeshData BuildGround(int scenery);
MeshData BuildNeutralBox();
MeshData BuildShadowDisc();

}  // namespace kg::render
