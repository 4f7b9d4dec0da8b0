/*
 * Works out which canvas rectangle a unit covers without asking the renderer. A fixed table gives
 * each known model kind its box, and the main camera projects the box's eight corners. ModelBoxOf
 * does the lookup; ScreenRectOf applies it to the meshes of a unit.
 */
#include "app/ModelBounds.h"

#include <algorithm>
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Presentation.h"

namespace kg {

namespace {

struct Entry {
  std::string_view kind;
  ModelBox box;
};

// The models' extents (render/ModelsUnits.cpp, ModelsWorld.cpp), widened by a tenth of a unit, and for
// enemies by their step's bob above and their lunge toward the vessel (render/Poses.cpp).
constexpr std::array<Entry, 8> kBoxes{{
    {"enemy_walker", {{-0.82f, -0.1f, -1.2f}, {0.82f, 1.77f, 0.8f}}},
    {"enemy_shooter", {{-0.68f, -0.1f, -1.27f}, {0.52f, 2.42f, 0.53f}}},
    {"enemy_heavy", {{-1.35f, -0.1f, -1.08f}, {1.35f, 2.23f, 0.6f}}},
    {"enemy_boss", {{-1.29f, -0.1f, -1.19f}, {1.29f, 2.45f, 0.89f}}},
    {"crate", {{-0.62f, -0.12f, -0.62f}, {0.62f, 1.12f, 0.62f}}},
    {"rock", {{-0.9f, -0.3f, -0.83f}, {0.9f, 1.05f, 0.83f}}},
    {"coin", {{-0.52f, -0.51f, -0.18f}, {0.52f, 0.51f, 0.16f}}},
    {"diamond", {{-0.5f, -0.45f, -0.5f}, {0.5f, 0.39f, 0.5f}}},
}};

}  // namespace

// The kind must match an entry exactly, including case.
std::optional<ModelBox> ModelBoxOf(std::string_view kind) {
  for (const Entry& e : kBoxes)
    if (e.kind == kind) return e.box;
  return std::nullopt;
}

std::optional<Rect> ScreenRectOf(const GameObject& unit) {
  Camera* camera = Camera::main.Get();
  if (!camera) return std::nullopt;
  std::vector<MeshRenderer*> meshes;
  unit.GetComponentsInChildren<MeshRenderer>(meshes);
  // The first mesh with a known box decides the result; meshes of other kinds are passed over.
  for (MeshRenderer* mesh : meshes) {
    std::optional<ModelBox> box = ModelBoxOf(mesh->mesh);
    if (!box) continue;
    const GameObject& model = *mesh->gameObject();
    // Starts inside out, so the first corner sets both ends.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of `corner` picks one axis's end: 5 is binary 101, which takes max x, min y and
      // max z.
      Vector3 local{corner & 1 ? box->max.x : box->min.x, corner & 2 ? box->max.y : box->min.y,
                    corner & 4 ? box->max.z : box->min.z};
      Vector3 screen = camera->WorldToScreenPoint(model.TransformPoint(local));
      Vector2 at = Canvas::ScreenToCanvas({screen.x, screen.y});
      lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
      hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
    // Not cut to the canvas, so a unit partly out of view gives a rectangle reaching past the
    // edge.
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  return std::nullopt;
}

}  // namespace kg
