// The world's content (content/world.json): the camera's settings and the background tile templates,
// each tile a ground mesh kind with the box colliders (some rotated into slopes) that units walk on.
#pragma once

#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "world/CameraController.h"

namespace kg {

// One ground collider of a tile, in the tile's own coordinates.
struct GroundBox {
  Vector3 center;
  Vector3 size = Vector3::One();
  Vector3 rotation;  // Euler degrees; a tilted box makes a slope
  static constexpr auto Fields() {
    using G = GroundBox;
    return std::tuple{json::F("center", &G::center), json::F("size", &G::size), json::F("rotation", &G::rotation)};
  }
};

struct BgTile {
  std::string name;  // for people reading the file
  std::string mesh;  // the renderer's kind for the tile and its props
  Color color = Color::White();
  std::vector<GroundBox> grounds;
  static constexpr auto Fields() {
    using T = BgTile;
    return std::tuple{json::F("name", &T::name), json::F("mesh", &T::mesh), json::F("color", &T::color),
                      json::F("grounds", &T::grounds)};
  }
};

struct CameraContent {
  int curSettings = 0;
  std::vector<CameraSettings> settingses;  // for the 9:16 reference
  CameraSettings tallShift;                // added to each on the tallest phone (world/CameraFraming.h)
  CameraSettings wideShift;                // added to each on a tablet held sideways and wider
  static constexpr auto Fields() {
    return std::tuple{json::F("curSettings", &CameraContent::curSettings),
                      json::F("settingses", &CameraContent::settingses),
                      json::F("tallShift", &CameraContent::tallShift), json::F("wideShift", &CameraContent::wideShift)};
  }
};

struct WorldContent {
  CameraContent camera;
  std::vector<BgTile> background;
  static constexpr auto Fields() {
    return std::tuple{json::F("camera", &WorldContent::camera), json::F("background", &WorldContent::background)};
  }
};

}  // namespace kg
