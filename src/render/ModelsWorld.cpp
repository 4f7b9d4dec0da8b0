// The vessel and its slots, pickups, projectiles, obstacles and the three ground sceneries with props.
#include <cstdint>
#include <utility>

#include "render/Models.h"
#include "render/Palette.h"

namespace kg::render {

namespace {

using namespace palette;

// A small deterministic generator, so a scenery is the same on every run and every machine.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t state_;
};

void Tree(MeshBuilder& b, Vector3 at, float size) {
  b.Prism(at, 0.18f * size, 0.14f * size, 0.9f * size, 5, kWoodDark);
  b.Ball(at + Vector3{0, 1.4f * size, 0}, Vector3{0.8f, 0.75f, 0.8f} * size, kLeaf, 1);
  b.Ball(at + Vector3{0.25f * size, 1.8f * size, 0.1f * size}, Vector3{0.5f, 0.45f, 0.5f} * size, kLeafLight, 0);
}

void Pine(MeshBuilder& b, Vector3 at, float size) {
  b.Prism(at, 0.14f * size, 0.12f * size, 0.5f * size, 5, kWoodDark);
  for (int i = 0; i < 3; ++i) {
    float fi = static_cast<float>(i);
    b.Prism(at + Vector3{0, (0.4f + 0.55f * fi) * size, 0}, (0.85f - 0.2f * fi) * size, 0, 1.f * size, 7, kPine);
  }
}

void Cactus(MeshBuilder& b, Vector3 at, float size) {
  b.Prism(at, 0.22f * size, 0.2f * size, 1.8f * size, 6, kCactus);
  b.Prism(at + Vector3{0, 1.8f * size, 0}, 0.2f * size, 0, 0.15f * size, 6, kCactus);
  b.Box(at + Vector3{0.35f * size, 0.9f * size, 0}, Vector3{0.5f, 0.16f, 0.16f} * size, kCactus);
  b.Prism(at + Vector3{0.55f * size, 0.9f * size, 0}, 0.12f * size, 0.1f * size, 0.6f * size, 6, kCactus);
}

// The scatter's draws come in the order they are written: one call's arguments are evaluated in no
// set order (g++ and clang differ), so a shape drawn within one call would differ between the builds.
void Boulder(MeshBuilder& b, Vector3 at, float size, Color color, Scatter& r) {
  Vector3 radii{r.Range(0.6f, 1.f), r.Range(0.4f, 0.7f), r.Range(0.6f, 1.f)};
  float turn = r.Range(0, 360);
  b.Ball(at + Vector3{0, 0.25f * size, 0}, radii * size, color, 0, Quaternion::Euler({0, turn, 0}));
}

// The ground of one tile: a wide field in strips that takes the scenery's colour (the MeshRenderer's
// tint, which the tile's slopes share), slightly varied across, with a road of its own colour down
// the middle. The strips' shades are the first draws of the tile's scatter, so that its fringe (drawn
// on a neighbour of another scenery) repeats them.
struct Strip {
  float x0, x1;
  bool isRoad;
  float shade;
};
std::vector<Strip> FieldStrips(Scatter& r) {
  const float edges[] = {-45, -30, -20, -12, -7, -3.5f, 3.5f, 7, 12, 20, 30, 45};
  std::vector<Strip> strips;
  for (size_t i = 0; i + 1 < std::size(edges); ++i) {
    float x0 = edges[i], x1 = edges[i + 1];
    float shade = x0 >= -7 && x1 <= 7 ? 0.9f : (r.Next() < 0.5f ? 1.f : 0.93f);
    strips.push_back({x0, x1, x0 >= -3.5f && x1 <= 3.5f, shade});
  }
  return strips;
}

Color RoadColor(int scenery) {
  switch (scenery) {
    case 0: return kPath;           // meadow: a sandy road
    case 1: return Hex(0xF0DBAE);   // dunes
    default: return Hex(0xA89F92);  // rocky pass: gravel
  }
}

Scatter TileScatter(int scenery) { return Scatter(static_cast<uint32_t>(scenery) + 101); }

void Field(MeshBuilder& b, Color road, Scatter& r) {
  for (const Strip& s : FieldStrips(r)) {
    b.SetTinted(!s.isRoad);
    Color c = s.isRoad ? road : Color{s.shade, s.shade, s.shade, 1};
    for (float z = -30; z < 30; z += 20.f) b.Quad({s.x0, 0, z}, {s.x0, 0, z + 20}, {s.x1, 0, z + 20}, {s.x1, 0, z}, c);
  }
  b.SetTinted(false);  // props keep their own colours
}

// Small flat marks strewn over the whole tile, the road too, so the ground's motion reads.
void Specks(MeshBuilder& b, int count, Color color, Color alt, Scatter& r) {
  for (int i = 0; i < count; ++i) {
    Vector3 at{r.Range(-12, 12), 0.01f, r.Range(-29.5f, 29.5f)};
    float size = r.Range(0.12f, 0.35f), stretch = r.Range(1, 2);
    Color shade = r.Next() < 0.5f ? color : alt;
    float turn = r.Range(0, 180);
    b.Ball(at, {size * stretch, size * 0.25f, size}, shade, 0, Quaternion::Euler({0, turn, 0}));
  }
}

MeshData Crate(bool gems) {
  MeshBuilder b;
  const Color band = gems ? kGemDeep : kWoodDark;  // a gem crate's bands are blue
  b.Box({0, 0.5f, 0}, {1, 1, 1}, kWood);
  for (float x : {-0.46f, 0.46f})
    for (float z : {-0.46f, 0.46f}) b.Box({x, 0.5f, z}, {0.12f, 1.02f, 0.12f}, band);
  for (float y : {0.04f, 0.96f}) {
    b.Box({0, y, -0.46f}, {1.02f, 0.12f, 0.12f}, band);
    b.Box({0, y, 0.46f}, {1.02f, 0.12f, 0.12f}, band);
    b.Box({-0.46f, y, 0}, {0.12f, 0.12f, 1.02f}, band);
    b.Box({0.46f, y, 0}, {0.12f, 0.12f, 1.02f}, band);
  }
  if (gems) {  // a diamond on the lid
    b.Prism({0, 1.12f, 0}, 0.22f, 0, 0.14f, 8, kGemDeep, Quaternion::Euler({180, 0, 0}));
    b.Prism({0, 1.12f, 0}, 0.22f, 0.13f, 0.1f, 8, kGem);
  } else {
    b.Box({0, 0.5f, 0.5f}, {0.9f, 0.12f, 0.04f}, band, Quaternion::Euler({0, 0, 45}));
  }
  return b.Take();
}

MeshData Vessel() {
  MeshBuilder b;
  // A low barge: the deck's top is at y = 0.25, the hull's lower part sits below the ground line.
  const float w = 5.5f, d = 2.f, gunwale = 0.15f, keel = -0.9f;
  Vector3 tl{-w, gunwale, -d}, tr{w, gunwale, -d}, fl{-w, gunwale, d}, fr{w, gunwale, d}, bow{0, gunwale, d + 1.4f};
  Vector3 ktl{-w + 0.8f, keel, -d + 0.5f}, ktr{w - 0.8f, keel, -d + 0.5f}, kfl{-w + 0.8f, keel, d - 0.3f},
      kfr{w - 0.8f, keel, d - 0.3f}, kbow{0, keel, d + 0.6f};
  b.Quad(tr, tl, ktl, ktr, kNavy);      // stern
  b.Quad(tl, fl, kfl, ktl, kNavyDark);  // port side
  b.Quad(fr, tr, ktr, kfr, kNavyDark);  // starboard side
  b.Quad(fl, bow, kbow, kfl, kNavy);    // bow, left
  b.Quad(bow, fr, kfr, kbow, kNavy);    // bow, right
  b.Quad(ktl, kfl, kfr, ktr, kNavyDark);
  b.Triangle(kfl, kbow, kfr, kNavyDark);
  b.Box({0, 0.15f, 0}, {2 * w + 0.2f, 0.2f, 2 * d + 0.2f}, kWood);  // deck, top at y = 0.25
  b.Prism({0, 0.05f, d}, 1.6f, 1.6f, 0.2f, 3, kWood, Quaternion::Identity(), Mathf::PI / 2);
  b.Box({0, 0.02f, 0}, {2 * w + 0.5f, 0.1f, 2 * d + 0.5f}, kCream);                                    // trim stripe
  for (float x = -w + 1.2f; x < w; x += 2.4f) b.Box({x, 0.26f, 0}, {0.06f, 0.01f, 2 * d}, kWoodDark);  // planks
  // Rails along the sides, and lanterns at the bow; the back stays open so the camera sees the crew.
  for (float side : {-1.f, 1.f}) {
    for (float z = -d; z <= d + 0.01f; z += d / 2) b.Box({side * w, 0.5f, z}, {0.1f, 0.5f, 0.1f}, kWoodDark);
    b.Box({side * w, 0.73f, 0}, {0.1f, 0.08f, 2 * d}, kWoodDark);
    b.Prism({side * (w - 0.3f), 0.25f, d - 0.1f}, 0.06f, 0.06f, 0.9f, 5, kWoodDark);
    b.Ball({side * (w - 0.3f), 1.25f, d - 0.1f}, {0.16f, 0.2f, 0.16f}, kGold, 1);
  }
  b.Box({0, 0.4f, d + 0.9f}, {0.5f, 0.3f, 0.5f}, kGold, Quaternion::Euler({0, 45, 0}));  // bow ornament
  return b.Take();
}

MeshData Lock() {
  // A padlock standing on its slot's pad (top at y = 0.32), big enough to read at a glance.
  MeshBuilder b;
  const float y = 0.32f;
  b.Box({0, y + 0.35f, 0}, {0.8f, 0.62f, 0.3f}, kGold);
  b.Box({0, y + 0.35f, -0.16f}, {0.14f, 0.22f, 0.03f}, kEyeDark);
  const int steps = 7;  // the shackle: an arch of short bars
  for (int i = 0; i < steps; ++i) {
    float am = Mathf::PI * (static_cast<float>(i) + 0.5f) / steps;
    b.Box({std::cos(am) * 0.26f, y + 0.7f + std::sin(am) * 0.26f, 0}, {0.11f, 0.13f, 0.11f}, kSteel,
          Quaternion::Euler({0, 0, am * Mathf::Rad2Deg}));
  }
  return b.Take();
}

// Pickups are centred on their origin, as their round colliders are.
MeshData Coin() {
  MeshBuilder b;
  Quaternion upright = Quaternion::Euler({90, 0, 0});  // the disc faces the camera (-z)
  b.Prism({0, 0, -0.05f}, 0.42f, 0.42f, 0.1f, 14, kGoldDark, upright);
  b.Prism({0, 0, -0.06f}, 0.31f, 0.31f, 0.12f, 14, kGold, upright);
  b.Box({0, 0, -0.07f}, {0.08f, 0.3f, 0.02f}, kGoldDark);
  return b.Take();
}

MeshData Diamond() {
  MeshBuilder b;
  b.Prism({0, 0.05f, 0}, 0.4f, 0, 0.4f, 8, kGemDeep, Quaternion::Euler({180, 0, 0}));
  b.Prism({0, 0.05f, 0}, 0.4f, 0.23f, 0.24f, 8, kGem);
  return b.Take();
}

MeshData Rock() {
  MeshBuilder b;
  Scatter r(7);
  Boulder(b, {0, 0.1f, 0}, 1.1f, kRock, r);
  Boulder(b, {0.45f, 0, 0.2f}, 0.55f, kRockDark, r);
  return b.Take();
}

MeshData Debris() {
  MeshBuilder b;
  Scatter r(11);
  for (int i = 0; i < 4; ++i) {
    Vector3 at{r.Range(-0.3f, 0.3f), 0.06f, r.Range(-0.3f, 0.3f)};
    Vector3 size{r.Range(0.1f, 0.25f), 0.08f, r.Range(0.1f, 0.2f)};
    Quaternion turn = Quaternion::Euler({r.Range(-20, 20), r.Range(0, 180), 0});
    b.Box(at, size, i % 2 ? kWoodDark : kRockDark, turn);
  }
  return b.Take();
}

}  // namespace

MeshData BuildGround(int scenery) {
  MeshBuilder b(5000);  // the meadow's 4,986 triangles, the others' about 3,400
  Scatter r = TileScatter(scenery);
  auto propPlace = [&r] {  // beside the battle's ground, which is 40 wide with its hills
    float side = r.Next() < 0.5f ? -1.f : 1.f;
    return Vector3{side * r.Range(16, 42), 0, r.Range(-29, 29)};
  };
  // A prop's place, then its size.
  auto propAt = [&](float minSize, float maxSize) {
    Vector3 at = propPlace();
    return std::pair{at, r.Range(minSize, maxSize)};
  };
  if (scenery == 0) {  // meadow: trees, bushes and stones beside a sandy road
    Field(b, RoadColor(0), r);
    Specks(b, 90, kRockDark, kGrassDark, r);
    for (int i = 0; i < 22; ++i) {
      auto [at, size] = propAt(0.9f, 1.6f);
      Tree(b, at, size);
    }
    for (int i = 0; i < 14; ++i) b.Ball(propPlace() + Vector3{0, 0.2f, 0}, {0.5f, 0.35f, 0.5f}, kLeafLight, 0);
    for (int i = 0; i < 10; ++i) {
      auto [at, size] = propAt(0.5f, 1.2f);
      Boulder(b, at, size, kRock, r);
    }
  } else if (scenery == 1) {  // dunes: cacti, mesas and sand drifts
    Field(b, RoadColor(1), r);
    Specks(b, 80, kMesa, kSandDark, r);
    for (int i = 0; i < 16; ++i) {
      auto [at, size] = propAt(0.8f, 1.4f);
      Cactus(b, at, size);
    }
    for (int i = 0; i < 5; ++i) {
      Vector3 at = propPlace();
      at.x = std::copysign(std::max(std::abs(at.x), 24.f), at.x);
      float bottom = r.Range(3, 5), top = r.Range(2, 3.5f), height = r.Range(3, 6);
      b.Prism(at, bottom, top, height, 7, kMesa);
    }
    for (int i = 0; i < 12; ++i) {
      Vector3 at = propPlace();
      b.Ball(at, {r.Range(2, 4), r.Range(0.4f, 0.8f), r.Range(2, 4)}, kSandDark, 0);
    }
    for (int i = 0; i < 8; ++i) {
      auto [at, size] = propAt(0.4f, 1.f);
      Boulder(b, at, size, kMesa, r);
    }
  } else {  // rocky pass: a gravel road, spires, boulders and a few hardy pines
    Field(b, RoadColor(2), r);
    Specks(b, 100, kRockDark, Hex(0x8A8F96), r);
    for (int i = 0; i < 12; ++i) {
      Vector3 at = propPlace();
      float bottom = r.Range(1.2f, 2.2f), top = r.Range(0.2f, 0.6f), height = r.Range(3, 7);
      Quaternion lean = Quaternion::Euler({r.Range(-6, 6), r.Range(0, 72), r.Range(-6, 6)});
      b.Prism(at, bottom, top, height, 5, i % 2 ? kRock : kRockDark, lean);
    }
    for (int i = 0; i < 16; ++i) {
      auto [at, size] = propAt(0.7f, 1.8f);
      Boulder(b, at, size, i % 3 ? kRock : kRockDark, r);
    }
    for (int i = 0; i < 12; ++i) {
      auto [at, size] = propAt(0.9f, 1.5f);
      Pine(b, at, size);
    }
  }
  return b.Take();
}

MeshData BuildGroundFringe(int scenery, bool reachesBack) {
  Scatter shades = TileScatter(scenery), edge(static_cast<uint32_t>(scenery) + 211);
  constexpr float kColumn = 1.5f, kLift = 0;  // on the ground: the renderer draws decals in front of it
  constexpr int kRows = 6;
  const float along = reachesBack ? -1.f : 1.f;
  MeshBuilder b;
  // How far the fringe reaches at each column's edge: 4 to 6 units, ragged, so the border winds.
  std::vector<float> reach;
  for (float x = -45; x <= 45 + 1e-3f; x += kColumn) reach.push_back(4.f + 2.f * edge.Next());
  auto alpha = [](float t) { return 0.5f * (1.f - t) * (1.f - t); };  // half at the border, then out
  for (const Strip& s : FieldStrips(shades)) {
    b.SetTinted(!s.isRoad);
    Color c = s.isRoad ? RoadColor(scenery) : Color{s.shade, s.shade, s.shade, 1};
    for (float x0 = s.x0; x0 < s.x1 - 1e-3f; x0 += kColumn) {
      float x1 = std::min(x0 + kColumn, s.x1);
      float r0 = reach[static_cast<size_t>(std::lround((x0 + 45) / kColumn))];
      float r1 = reach[std::min(reach.size() - 1, static_cast<size_t>(std::lround((x1 + 45) / kColumn)))];
      for (int row = 0; row < kRows; ++row) {
        float t0 = static_cast<float>(row) / kRows, t1 = static_cast<float>(row + 1) / kRows;
        Vector3 p00{x0, kLift, along * r0 * t0}, p01{x0, kLift, along * r0 * t1};
        Vector3 p11{x1, kLift, along * r1 * t1}, p10{x1, kLift, along * r1 * t0};
        // Clockwise seen from above either way, so that it faces up.
        if (reachesBack)
          b.FadingQuad(p00, p10, p11, p01, c, {alpha(t0), alpha(t0), alpha(t1), alpha(t1)});
        else
          b.FadingQuad(p00, p01, p11, p10, c, {alpha(t0), alpha(t1), alpha(t1), alpha(t0)});
      }
    }
  }
  return b.Take();
}

// A ground collider's slope: a unit box (the battle scales it to the collider) in the scenery colour,
// open at its two ends (-z and +z): the two slopes of a ridge meet at its crest (content/world.json),
// where a drawn end would stand over the other slope's top as a dark line; the top, the sides and the
// bottom are all that the slopes need.
MeshData BuildGroundSlope() {
  MeshBuilder b;
  const Color c = Color::White();
  auto at = [](float x, float y, float z) { return Vector3{x, y, z} * 0.5f; };
  b.Quad(at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1), at(-1, -1, -1), c);  // left (-x)
  b.Quad(at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), at(1, -1, 1), c);      // right (+x)
  b.Quad(at(-1, 1, -1), at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1), c);      // top
  b.Quad(at(-1, -1, 1), at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), c);  // bottom
  return b.Take();
}

MeshData BuildNeutralBox() {
  MeshBuilder b;
  b.Box({0, 0.5f, 0}, {1, 1, 1}, Hex(0xB8B8B8));
  return b.Take();
}

MeshData BuildShadowDisc() {
  MeshBuilder b;
  b.Prism({0, 0, 0}, 1.f, 1.f, 0.001f, 16, Hex(0x000000, 1.f));
  return b.Take();
}

MeshData BuildModel(std::string_view kind, int variant) {
  if (kind.starts_with("hero") && kind.size() == 5 && kind[4] >= '0' && kind[4] <= '4')
    return BuildHero(kind[4] - '0', variant);
  if (kind.starts_with("enemy_") && IsKnownModel(kind)) return BuildEnemy(kind);
  if (kind.starts_with("ground_") && kind.size() == 8 && kind[7] >= '0' && kind[7] <= '2')
    return BuildGround(kind[7] - '0');
  if (kind.starts_with("ground_") && kind.ends_with("_fringe") && kind.size() == 15 && kind[7] >= '0' && kind[7] <= '2')
    return BuildGroundFringe(kind[7] - '0', variant == 1);
  MeshBuilder b;
  if (kind == "vessel") return Vessel();
  if (kind == "ground_slope") return BuildGroundSlope();
  if (kind == "slot") {  // a pedestal on the deck; the hero stands on its top at y = 0.32
    b.Prism({0, 0.1f, 0}, 0.8f, 0.72f, 0.2f, 12, kCream);
    b.Prism({0, 0.3f, 0}, 0.55f, 0.55f, 0.02f, 12, Hex(0xD8C9A8));
    return b.Take();
  }
  if (kind == "lock") return Lock();
  if (kind == "shield") {  // the dome over the vessel, as wide as its collider
    b.Ball({0, 0, 0}, {7.5f, 7.5f, 7.5f}, kShield, 2);
    return b.Take();
  }
  if (kind == "bullet") {
    b.Ball({0, 0, 0}, {0.07f, 0.07f, 0.22f}, kBulletHero, 0);
    return b.Take();
  }
  if (kind == "bullet_enemy") {
    b.Ball({0, 0, 0}, {0.13f, 0.13f, 0.13f}, kBulletEnemy, 1);
    return b.Take();
  }
  if (kind == "casing") {
    b.Prism({0, 0, -0.05f}, 0.035f, 0.035f, 0.1f, 6, kBrass, Quaternion::Euler({90, 0, 0}));
    return b.Take();
  }
  if (kind == "level_ring") {  // flat on the pedestal round a hero's feet, in the MeshRenderer's colour
    constexpr int kSides = 24;
    for (int i = 0; i < kSides; ++i) {
      float a0 = 2.f * Mathf::PI * static_cast<float>(i) / kSides,
            a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / kSides;
      auto at = [](float a, float r) { return Vector3{std::cos(a) * r, 0, std::sin(a) * r}; };
      b.Quad(at(a0, 0.62f), at(a0, 0.86f), at(a1, 0.86f), at(a1, 0.62f), Color::White());
    }
    return b.Take();
  }
  if (kind == "coin") return Coin();
  if (kind == "diamond") return Diamond();
  if (kind == "crate") return Crate(variant == 1);
  if (kind == "rock") return Rock();
  if (kind == "debris") return Debris();
  return BuildNeutralBox();
}

ModelInfo DescribeModel(std::string_view kind) {
  if (kind == "shield") return {Finish::Translucent, 0};
  if (kind == "bullet" || kind == "bullet_enemy") return {Finish::Glowing, 0};
  if (kind.starts_with("hero")) return {Finish::Matte, 0.45f};
  if (kind == "enemy_walker") return {Finish::Matte, 0.5f};
  if (kind == "enemy_shooter") return {Finish::Matte, 0.45f};
  if (kind == "enemy_heavy") return {Finish::Matte, 0.9f};
  if (kind == "enemy_boss") return {Finish::Matte, 1.4f};
  if (kind == "coin" || kind == "diamond" || kind == "level_ring") return {Finish::Glowing, 0};
  if (kind.ends_with("_fringe")) return {Finish::Decal, 0};
  if (kind == "crate" || kind == "rock") return {Finish::Matte, 0.75f};
  return {};
}

const std::vector<std::string>& ModelKinds() {
  static const std::vector<std::string> kinds = {"vessel",
                                                 "slot",
                                                 "lock",
                                                 "shield",
                                                 "hero0",
                                                 "hero1",
                                                 "hero2",
                                                 "hero3",
                                                 "hero4",
                                                 "enemy_walker",
                                                 "enemy_shooter",
                                                 "enemy_heavy",
                                                 "enemy_boss",
                                                 "bullet",
                                                 "bullet_enemy",
                                                 "casing",
                                                 "coin",
                                                 "diamond",
                                                 "crate",
                                                 "rock",
                                                 "debris",
                                                 "ground_0",
                                                 "ground_1",
                                                 "ground_2",
                                                 "ground_slope",
                                                 "ground_0_fringe",
                                                 "ground_1_fringe",
                                                 "ground_2_fringe",
                                                 "level_ring"};
  return kinds;
}

bool UsesVariant(std::string_view kind) {
  return kind == "crate" || (kind.size() == 5 && kind.starts_with("hero")) || kind.ends_with("_fringe");
}

bool IsKnownModel(std::string_view kind) {
  for (const std::string& k : ModelKinds())
    if (k == kind) return true;
  return false;
}

}  // namespace kg::render
