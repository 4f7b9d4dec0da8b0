// Low-poly meshes built in code: flat-shaded triangles with a colour per face, made from a few
// primitives (boxes, prisms and cones, balls, single triangles). CPU side only; the scene renderer
// uploads them. Models are placed in the engine's axes: y up, z forward (the way a unit faces).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace kg::render {

struct Vertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  uint8_t tint[4];  // [0]: how much the MeshRenderer's colour tints this vertex (255 fully, 0 not at all)
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  size_t TriangleCount() const { return indices.size() / 3; }
};

class MeshBuilder {
 public:
  MeshBuilder() = default;
  // Room for about this many triangles up front, for a big mesh: growing it would copy it each time.
  explicit MeshBuilder(size_t triangles);

  // A triangle facing the side from which a, b, c run clockwise (the engine's left-handed view).
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);  // a b c d clockwise
  void Box(Vector3 center, Vector3 size, Color color, Quaternion rotation = Quaternion::Identity());
  // A prism along +y from `base`: `sides` faces, radii at the bottom and top (0 makes a cone).
  void Prism(Vector3 base, float bottomRadius, float topRadius, float height, int sides, Color color,
             Quaternion rotation = Quaternion::Identity(), float angleOffset = 0.f);
  // A faceted ball: an icosahedron, split `detail` times, stretched to `radii`.
  void Ball(Vector3 center, Vector3 radii, Color color, int detail = 1, Quaternion rotation = Quaternion::Identity());
  // A quad in one colour whose opacity differs at its corners (a, b, c, d as for Quad): a fringe that
  // fades out across it.
  void FadingQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, const std::array<float, 4>& alphas);
  // Copies another mesh in, placed and recoloured by `tint` (multiplied).
  void Append(const MeshData& other, Vector3 offset, Vector3 scale, Quaternion rotation, Color tint = Color::White());

  // Whether the primitives that follow take the MeshRenderer's tint (they do unless told otherwise):
  // a ground tile's field takes the scenery colour, its trees and rocks keep their own.
  void SetTinted(bool tinted) { tint_ = tinted ? 255 : 0; }

  MeshData Take() { return std::move(mesh_); }
  const MeshData& Peek() const { return mesh_; }

 private:
  using Rgba = std::array<uint8_t, 4>;  // a colour as a vertex stores it
  static Rgba Bytes(Color color);
  // The primitives convert their colour once and share it between their faces.
  void Face(Vector3 a, Vector3 b, Vector3 c, Rgba color);
  void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Rgba color);

  MeshData mesh_;
  uint8_t tint_ = 255;
};

}  // namespace kg::render
