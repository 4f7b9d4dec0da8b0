// The game's models by mesh kind, built in code, sized for the battle's layout. Units stand on y = 0;
// heroes face +z (the battle turns them), enemies face -z (they walk toward the vessel unturned).
//   heroes       1.9 (hero0) to 2.3 (hero4) tall before the battle's own scale; variants 0-10 are skins
//   enemies      about 2 tall (the walker squat, 1.5), the boss 2.2, before the battle's scale
//   vessel       11 wide (x) by 4 deep (z), deck top at y = 0.25, the hull below y = 0
//   slot, lock   a pedestal 1.6 across with its top at y = 0.32; a padlock standing on it
//   level_ring   a flat ring 1.7 across round a hero's feet, in the MeshRenderer's colour (its level's)
//   shield       a dome of radius 7.5 (its collider's), translucent
//   pickups      coin 0.85 across, diamond 0.8 across, centred on their origin like their colliders
//   crate, rock  about 1 (crate variant 1: the gem crate, banded in blue with a diamond); ground_N 60 long (z from -30
//   to 30), 90 wide, top at y = 0, its field in
//                the MeshRenderer's colour (the scenery's), its road and props in their own
//   ground_slope a unit box centred on its origin, open at its ends (+z, -z), in the MeshRenderer's
//                colour (scaled to a collider)
//   ground_N_fringe  scenery N's ground (field in the MeshRenderer's colour, road in its own) laid
//                on another's (at y = 0, a decal) from a border at z = 0 toward +z (variant 1: toward -z), half
//                opaque there and fading out within 4 to 6 units: where two sceneries meet, the
//                border reads as a blend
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
  Decal,        // lit as matte, blended onto the ground it lies on right after the opaque scene (before
                // shadows), in front of it in depth
};

struct ModelInfo {
  Finish finish = Finish::Matte;
  float shadowRadius = 0;  // a soft round shadow under it on the ground; 0 for none
};

MeshData BuildModel(std::string_view kind, int variant);
// Kinds whose shape or colours change with the variant: heroes (skins), crates (1: a gem crate) and
// ground fringes (1: reaching toward -z).
bool UsesVariant(std::string_view kind);
ModelInfo DescribeModel(std::string_view kind);
bool IsKnownModel(std::string_view kind);
const std::vector<std::string>& ModelKinds();

// Builders by family (Models*.cpp).
MeshData BuildHero(int level, int variant);
MeshData BuildEnemy(std::string_view kind);
MeshData BuildGround(int scenery);
MeshData BuildGroundSlope();
MeshData BuildGroundFringe(int scenery, bool reachesBack);
MeshData BuildNeutralBox();
MeshData BuildShadowDisc();

}  // namespace kg::render
