// Models and bursts on the CPU: every kind builds a sound mesh, heroes grow with level, skins differ,
// unknown kinds fall back to the box, bursts are a pure function of their age.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "app/ModelBounds.h"
#include "render/Font.h"
#include "render/Models.h"
#include "render/Particles.h"

namespace kg::render {

namespace {

// The vertical extent of a mesh. The start values lie far outside any model, so the first vertex
// replaces both; a mesh without vertices would give a large negative number.
float Height(const MeshData& mesh) {
  float top = -1e9f, bottom = 1e9f;
  for (const Vertex& v : mesh.vertices) {
    top = std::max(top, v.position[1]);
    bottom = std::min(bottom, v.position[1]);
  }
  return top - bottom;
}

TEST(Models, EveryKindBuildsAClosedSetOfUnitNormalTriangles) {
  for (const std::string& kind : ModelKinds()) {
    MeshData mesh = BuildModel(kind, 0);
    ASSERT_GT(mesh.TriangleCount(), 4u) << kind;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << kind;
    // Each index must point at an existing vertex, because a renderer would otherwise read past
    // the vertex data.
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << kind;
    for (const Vertex& v : mesh.vertices) {
      float n = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
      ASSERT_NEAR(n, 1.f, 1e-3f) << kind;
    }
    MeshData box = BuildNeutralBox();
    // The sizes are compared first, so memcmp runs only when both arrays have the same length and
    // never reads beyond the shorter one.
    bool isPlaceholder =
        mesh.vertices.size() == box.vertices.size() &&
        std::memcmp(mesh.vertices.data(), box.vertices.data(), box.vertices.size() * sizeof(Vertex)) == 0;
    EXPECT_FALSE(isPlaceholder) << kind << " is still the placeholder";
  }
}

// The boxes `dump game` measures the units and pickups by hold each model whole, and not much more.
TEST(Models, TheScreenRectanglesBoxesHoldTheirModels) {
  for (const char* kind :
       {"enemy_walker", "enemy_shooter", "enemy_heavy", "enemy_boss", "crate", "rock", "coin", "diamond"}) {
    std::optional<ModelBox> box = ModelBoxOf(kind);
    ASSERT_TRUE(box) << kind;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : BuildModel(kind, 0).vertices) {
      lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]), std::min(lo.z, v.position[2])};
      hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]), std::max(hi.z, v.position[2])};
    }
    for (float Vector3::*axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
      EXPECT_LE(box->min.*axis, lo.*axis) << kind;
      EXPECT_GE(box->max.*axis, hi.*axis) << kind;
      // A pose's lunge or bob at most beyond the model.
      EXPECT_GT(box->min.*axis, lo.*axis - 0.65f) << kind;
      EXPECT_LT(box->max.*axis, hi.*axis + 0.65f) << kind;
    }
  }
  EXPECT_FALSE(ModelBoxOf("hero0"));
}

TEST(Models, UnknownKindsAreTheNeutralBox) {
  // Names that are empty, wrongly cased or merely resemble a kind, such as hero5 when levels end
  // at 4, must not be matched loosely.
  for (const char* kind : {"", "hero5", "enemy_dragon", "ground_3", "Vessel"}) {
    EXPECT_FALSE(IsKnownModel(kind)) << kind;
    EXPECT_EQ(BuildModel(kind, 0).TriangleCount(), BuildNeutralBox().TriangleCount()) << kind;
  }
}

TEST(Models, HeroesGrowWithLevelAndSkinsChangeTheLook) {
  for (int level = 1; level <= 4; ++level) {
    EXPECT_GT(Height(BuildHero(level, 0)), Height(BuildHero(level - 1, 0)));
    EXPECT_GT(BuildHero(level, 0).TriangleCount(), BuildHero(level - 1, 0).TriangleCount());
  }
  // Collects the distinct colours of a mesh, each packed as 0xRRGGBB, so 255, 128, 0 becomes
  // 0xFF8000. Where a colour sits and how often it occurs makes no difference.
  auto colors = [](const MeshData& m) {
    std::set<uint32_t> out;
    for (const Vertex& v : m.vertices) out.insert(v.color[0] << 16 | v.color[1] << 8 | v.color[2]);
    return out;
  };
  // Each skin is compared with the one before it, so neighbours must differ in their set of
  // colours; a changed shape alone would not do.
  for (int variant = 1; variant <= 10; ++variant)
    EXPECT_NE(colors(BuildHero(2, variant)), colors(BuildHero(2, variant - 1))) << "skin " << variant;
  EXPECT_EQ(BuildHero(2, 99).vertices.size(), BuildHero(2, 10).vertices.size());  // out of range: clamped
}

TEST(Models, VariantsChangeOnlyTheKindsThatUseThem) {
  EXPECT_TRUE(UsesVariant("crate"));
  EXPECT_TRUE(UsesVariant("hero3"));
  EXPECT_NE(BuildModel("crate", 1).vertices.size(), BuildModel("crate", 0).vertices.size());  // the gem crate
  for (const char* kind : {"rock", "coin", "enemy_boss", "ground_1"}) {
    EXPECT_FALSE(UsesVariant(kind)) << kind;
    EXPECT_EQ(BuildModel(kind, 3).vertices.size(), BuildModel(kind, 0).vertices.size()) << kind;
  }
}

// The two slopes of a ridge meet at its crest: a drawn end would stand over the other slope's top and
// show as a dark line across it, so a slope has no end faces.
TEST(Models, GroundSlopesAreOpenAtTheirEnds) {
  MeshData slope = BuildModel("ground_slope", 0);
  ASSERT_GT(slope.TriangleCount(), 0u);
  // The slope runs along z, so an end face would have a normal with a z part; zero on every vertex
  // means there is none.
  for (const Vertex& v : slope.vertices) EXPECT_EQ(v.normal[2], 0.f) << "a face toward -z or +z";
  // Without end faces the sides must still reach the full unit box on all three axes, or the drawn
  // slope would not match the collider scaled from it.
  for (int axis : {0, 1, 2}) {
    float low = 1e9f, high = -1e9f;
    for (const Vertex& v : slope.vertices)
      low = std::min(low, v.position[axis]), high = std::max(high, v.position[axis]);
    EXPECT_FLOAT_EQ(low, -0.5f) << "axis " << axis;
    EXPECT_FLOAT_EQ(high, 0.5f) << "axis " << axis << ": the unit box its collider scales";
  }
}

// A ground fringe lies on the ground at the border, half opaque there, and fades out into the tile it
// covers, facing up whichever way it reaches.
TEST(Models, GroundFringesFadeFromHalfAtTheBorderToNothing) {
  for (int variant : {0, 1}) {
    SCOPED_TRACE(variant);
    MeshData fringe = BuildModel("ground_1_fringe", variant);
    ASSERT_GT(fringe.TriangleCount(), 100u);
    float reach = 0;
    for (const Vertex& v : fringe.vertices) {
      EXPECT_EQ(v.position[1], 0.f);
      EXPECT_GT(v.normal[1], 0.99f) << "faces up";
      float z = v.position[2] * (variant ? -1.f : 1.f);
      EXPECT_GE(z, 0.f) << (variant ? "reaches toward -z" : "reaches toward +z");
      reach = std::max(reach, z);
      if (z == 0.f) {
        EXPECT_NEAR(v.color[3], 128, 1) << "half at the border";
      }
    }
    for (const Vertex& v : fringe.vertices) {
      if (std::abs(v.position[2]) >= reach - 1e-4f) {
        EXPECT_EQ(v.color[3], 0) << "nothing at its far edge";
      }
    }
    EXPECT_GE(reach, 4.f);
    EXPECT_LE(reach, 6.f);
  }
}

TEST(Bursts, AreAPureFunctionOfTheirAgeAndEnd) {
  for (const char* kind : {"muzzle", "hit", "smoke", "death", "create", "impr", "explosion", "unknown"}) {
    const BurstStyle& style = StyleOfBurst(kind);
    // Two bursts with equal arguments must agree particle by particle, which rules out any state
    // kept between calls. Half way through its life a burst has its full count.
    std::vector<Particle> a, b, over, early;
    EmitBurst(kind, 42, style.lifetime * 0.5f, {1, 2, 3}, Quaternion::Identity(), Vector3::One(), a);
    EmitBurst(kind, 42, style.lifetime * 0.5f, {1, 2, 3}, Quaternion::Identity(), Vector3::One(), b);
    // The end is exclusive: at an age equal to the lifetime nothing is left, and a negative age
    // gives nothing either.
    EmitBurst(kind, 42, style.lifetime, {1, 2, 3}, Quaternion::Identity(), Vector3::One(), over);
    EmitBurst(kind, 42, -0.01f, {1, 2, 3}, Quaternion::Identity(), Vector3::One(), early);
    ASSERT_EQ(a.size(), static_cast<size_t>(style.count)) << kind;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position) << kind;
    EXPECT_TRUE(over.empty()) << kind;
    EXPECT_TRUE(early.empty()) << kind;
  }
  // Makes sure that a known kind has a style of its own and has not slipped into the fallback for
  // unknown names.
  EXPECT_NE(StyleOfBurst("explosion").count, StyleOfBurst("unknown").count);
}

TEST(Text, Utf8DecodesAndReplacesBadBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  // C3 97 decodes as 3 × 64 + 23 = 0xD7; its literal is split because the hex escape would
  // otherwise swallow the 2. A cut-off sequence or a stray continuation byte gives one U+FFFD. In
  // the last case 28 cannot continue E2, so only E2 is replaced, the bracket is read as itself,
  // and A1 is then a stray byte.
  const Case cases[] = {{"Ab", {'A', 'b'}},
                        {"x\xC3\x97"
                         "2",
                         {'x', 0xD7, '2'}},
                        {"\xE2\x80\xA6", {0x2026}},
                        {"\xC3", {0xFFFD}},
                        {"\x80z", {0xFFFD, 'z'}},
                        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}}};
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.text;
}

}  // namespace

}  // namespace kg::render
