// The mesh builder's primitives. Every face gets its own vertices so the shading stays flat. Each
// primitive places each of its points once and converts its colour once; balls start from a unit
// icosahedron split once per detail level for the whole run.
#include "render/Mesh.h"

#include <cmath>
#include <iterator>
#include <map>

namespace kg::render {

namespace {

// A colour channel clamped to 0..1 and rounded to the nearest of 256 steps, halves up (as lround).
// Adding the half in double is exact, so its floor rounds exactly, and is one instruction.
uint8_t Channel(float v) {
  if (!(v > 0.f)) return 0;  // NaN too
  if (v >= 1.f) return 255;
  return static_cast<uint8_t>(std::floor(static_cast<double>(v * 255.f) + 0.5));
}

struct UnitBall {
  std::vector<Vector3> points;
  std::vector<std::array<int, 3>> faces;
};

// An icosahedron on the unit sphere, each face split in four `detail` times.
UnitBall SplitIcosahedron(int detail) {
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<Vector3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : points) p = p.Normalized();
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int level = 0; level < detail; ++level) {
    std::map<std::pair<int, int>, int> middles;
    auto middle = [&](int a, int b) {
      auto key = std::minmax(a, b);
      if (auto it = middles.find(key); it != middles.end()) return it->second;
      points.push_back(((points[a] + points[b]) * 0.5f).Normalized());
      return middles[key] = static_cast<int>(points.size()) - 1;
    };
    std::vector<std::array<int, 3>> finer;
    for (auto [a, b, c] : faces) {
      int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
      finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
    }
    faces = std::move(finer);
  }
  return {std::move(points), std::move(faces)};
}

}  // namespace

MeshBuilder::MeshBuilder(size_t triangles) {
  mesh_.vertices.reserve(triangles * 3);
  mesh_.indices.reserve(triangles * 3);
}

MeshBuilder::Rgba MeshBuilder::Bytes(Color color) {
  return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

void MeshBuilder::Face(Vector3 a, Vector3 b, Vector3 c, Rgba color) {
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  if (n.SqrMagnitude() == 0.f) return;  // degenerate
  size_t base = mesh_.vertices.size();
  mesh_.vertices.resize(base + 3);
  Vertex* v = mesh_.vertices.data() + base;
  for (Vector3 p : {a, b, c})
    *v++ = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {color[0], color[1], color[2], color[3]}, {tint_}};
  auto first = static_cast<uint32_t>(base);
  mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Rgba color) {
  Face(a, b, c, color);
  Face(a, c, d, color);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) { Face(a, b, c, Bytes(color)); }

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) { Face(a, b, c, d, Bytes(color)); }

void MeshBuilder::FadingQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color,
                             const std::array<float, 4>& alphas) {
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  if (n.SqrMagnitude() == 0.f) return;  // degenerate
  const Vector3 corners[] = {a, b, c, d};
  auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (size_t i = 0; i < 4; ++i) {
    Rgba rgba = Bytes(color.WithAlpha(color.a * alphas[i]));
    Vector3 p = corners[i];
    mesh_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {rgba[0], rgba[1], rgba[2], rgba[3]}, {tint_}});
  }
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Box(Vector3 center, Vector3 size, Color color, Quaternion rotation) {
  Vector3 h = size * 0.5f;
  // The corners by their signs along x, y, z: bit 2 is +x, bit 1 +y, bit 0 +z.
  Vector3 p[8];
  for (int i = 0; i < 8; ++i)
    p[i] =
        center + rotation * Vector3{h.x * (i & 4 ? 1.f : -1.f), h.y * (i & 2 ? 1.f : -1.f), h.z * (i & 1 ? 1.f : -1.f)};
  Rgba c = Bytes(color);
  // Each face listed clockwise as seen from outside.
  Face(p[0b000], p[0b010], p[0b110], p[0b100], c);  // back (-z)
  Face(p[0b101], p[0b111], p[0b011], p[0b001], c);  // front (+z)
  Face(p[0b001], p[0b011], p[0b010], p[0b000], c);  // left (-x)
  Face(p[0b100], p[0b110], p[0b111], p[0b101], c);  // right (+x)
  Face(p[0b010], p[0b011], p[0b111], p[0b110], c);  // top
  Face(p[0b001], p[0b000], p[0b100], p[0b101], c);  // bottom
}

void MeshBuilder::Prism(Vector3 base, float bottomRadius, float topRadius, float height, int sides, Color color,
                        Quaternion rotation, float angleOffset) {
  sides = std::max(sides, 3);
  Vector3 top = base + rotation * Vector3{0, height, 0};
  Rgba c = Bytes(color);
  // Corner i of the bottom ring (b) and the top ring (t); each is placed once and shared by two sides.
  Vector3 b0, t0;
  for (int i = 0; i <= sides; ++i) {
    float a = angleOffset + 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    float cos = std::cos(a), sin = std::sin(a);
    Vector3 b1 = base + rotation * Vector3{cos * bottomRadius, 0, sin * bottomRadius};
    Vector3 t1 = base + rotation * Vector3{cos * topRadius, height, sin * topRadius};
    if (i > 0) {
      if (topRadius > 0) {
        Face(b0, t0, t1, b1, c);
        Face(top, t1, t0, c);
      } else {
        Face(b0, top, b1, c);
      }
      if (bottomRadius > 0) Face(base, b0, b1, c);
    }
    b0 = b1;
    t0 = t1;
  }
}

void MeshBuilder::Ball(Vector3 center, Vector3 radii, Color color, int detail, Quaternion rotation) {
  static const UnitBall kSplit[] = {SplitIcosahedron(0), SplitIcosahedron(1), SplitIcosahedron(2)};
  UnitBall finer;
  const UnitBall& unit =
      detail < static_cast<int>(std::size(kSplit)) ? kSplit[std::max(detail, 0)] : (finer = SplitIcosahedron(detail));
  auto place = [&](int i) { return center + rotation * Vector3::Scale(unit.points[static_cast<size_t>(i)], radii); };
  Rgba c = Bytes(color);
  for (auto [a, b, d] : unit.faces) Face(place(a), place(b), place(d), c);
}

void MeshBuilder::Append(const MeshData& other, Vector3 offset, Vector3 scale, Quaternion rotation, Color tint) {
  auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (Vertex v : other.vertices) {
    Vector3 p = offset + rotation * Vector3::Scale({v.position[0], v.position[1], v.position[2]}, scale);
    Vector3 n = (rotation * Vector3{v.normal[0] / scale.x, v.normal[1] / scale.y, v.normal[2] / scale.z}).Normalized();
    Rgba c = Bytes({v.color[0] / 255.f * tint.r, v.color[1] / 255.f * tint.g, v.color[2] / 255.f * tint.b,
                    v.color[3] / 255.f * tint.a});
    mesh_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c[0], c[1], c[2], c[3]}, {v.tint[0]}});
  }
  for (uint32_t i : other.indices) mesh_.indices.push_back(base + i);
}

}  // namespace kg::render
