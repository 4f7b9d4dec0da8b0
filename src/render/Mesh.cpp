// The mesh builder's primitives. Every face gets its own vertices so the shading stays flat.
#include "render/Mesh.h"

#include <array>
#include <cmath>
#include <map>

namespace kg::render {

namespace {

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

Vertex MakeVertex(Vector3 p, Vector3 n, Color c, uint8_t tint) {
  return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}, {tint, 0, 0, 0}};
}

}  // namespace

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  if (n.SqrMagnitude() == 0.f) return;  // degenerate
  auto base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back(MakeVertex(a, n, color, tint_));
  mesh_.vertices.push_back(MakeVertex(b, n, color, tint_));
  mesh_.vertices.push_back(MakeVertex(c, n, color, tint_));
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void MeshBuilder::Box(Vector3 center, Vector3 size, Color color, Quaternion rotation) {
  Vector3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) { return center + rotation * Vector3{h.x * sx, h.y * sy, h.z * sz}; };
  // Each face listed clockwise as seen from outside.
  Quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), color);  // back (-z)
  Quad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), color);      // front (+z)
  Quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), color);  // left (-x)
  Quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), color);      // right (+x)
  Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), color);      // top
  Quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), color);  // bottom
}

void MeshBuilder::Prism(Vector3 base, float bottomRadius, float topRadius, float height, int sides, Color color,
                        Quaternion rotation, float angleOffset) {
  sides = std::max(sides, 3);
  auto ring = [&](float radius, float y, int i) {
    float a = angleOffset + 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    return base + rotation * Vector3{std::cos(a) * radius, y, std::sin(a) * radius};
  };
  Vector3 top = base + rotation * Vector3{0, height, 0};
  for (int i = 0; i < sides; ++i) {
    Vector3 b0 = ring(bottomRadius, 0, i), b1 = ring(bottomRadius, 0, i + 1);
    Vector3 t0 = ring(topRadius, height, i), t1 = ring(topRadius, height, i + 1);
    if (topRadius > 0) {
      Quad(b0, t0, t1, b1, color);
      Triangle(top, t1, t0, color);
    } else {
      Triangle(b0, top, b1, color);
    }
    if (bottomRadius > 0) Triangle(base, b0, b1, color);
  }
}

void MeshBuilder::Ball(Vector3 center, Vector3 radii, Color color, int detail, Quaternion rotation) {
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
  auto place = [&](int i) { return center + rotation * Vector3::Scale(points[i], radii); };
  for (auto [a, b, c] : faces) Triangle(place(a), place(b), place(c), color);
}

void MeshBuilder::Append(const MeshData& other, Vector3 offset, Vector3 scale, Quaternion rotation, Color tint) {
  auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (Vertex v : other.vertices) {
    Vector3 p = offset + rotation * Vector3::Scale({v.position[0], v.position[1], v.position[2]}, scale);
    Vector3 n = (rotation * Vector3{v.normal[0] / scale.x, v.normal[1] / scale.y, v.normal[2] / scale.z}).Normalized();
    Color c{v.color[0] / 255.f * tint.r, v.color[1] / 255.f * tint.g, v.color[2] / 255.f * tint.b,
            v.color[3] / 255.f * tint.a};
    mesh_.vertices.push_back(MakeVertex(p, n, c, v.tint[0]));
  }
  for (uint32_t i : other.indices) mesh_.indices.push_back(base + i);
}

}  // namespace kg::render
