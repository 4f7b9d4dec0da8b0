// The camera rig: soft following with clamped blends, snapping, switching settings; its placements
// fitted to the screen's shape.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "world/CameraController.h"
#include "world/CameraFraming.h"

namespace kg {
namespace {

using test::TestHost;

// Each axis is checked on its own, so a failure names the component that is off; eps bounds the
// error per axis, not the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// The angle between two rotations is twice the arc cosine of their quaternions' dot product. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps a
// rounding excess from turning acos into NaN.
float AngleBetween(Quaternion a, Quaternion b) {
  return 2.f * std::acos(std::min(1.f, std::abs(Quaternion::Dot(a.Normalized(), b.Normalized())))) * Mathf::Rad2Deg;
}

// The host is declared first because members are built in that order and the initializers below it
// already create objects.
struct Rig : ::testing::Test {
  TestHost host;
  GameObject* target = GameObject::Create("target");
  CameraController* rig = GameObject::Create("camera")->AddComponent<CameraController>();
  GameObject* camera = rig->gameObject();
  const CameraSettings near{{0, 10, -10}, {40, 0, 0}};
  const CameraSettings far{{0, 20, -5}, {60, 0, 0}};
  Rig() {
    rig->settingses = {near, far};
    target->SetPosition({3, 0, 7});
  }
};

TEST_F(Rig, LongStepsLandExactlyWhereTheBlendsClampAtOne) {
  struct Case {
    float dt;
    float positionFactor;  // 2 x step, clamped
    float rotationFactor;  // 3 x step, clamped
  } cases[] = {{0.1f, 0.2f, 0.3f}, {1.f / 3.f, 2.f / 3.f, 1.f}, {0.5f, 1.f, 1.f}, {2.f, 1.f, 1.f}};
  const Vector3 goal = Vector3{3, 0, 7} + near.offset;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    // Every case starts again from the origin and no rotation, so the expected pose is simply the
    // goal scaled by the factor: a 0.1 s step gives 0.2 x (3, 10, -3) = (0.6, 2, -0.6).
    camera->SetPosition({});
    camera->SetRotation(Quaternion::Identity());
    // UpdateTarget sets the target without moving the camera, whereas SetTarget would snap it to
    // the goal and leave nothing to blend.
    rig->UpdateTarget(target);
    host.Tick(1, c.dt);
    ExpectNear(camera->Position(), goal * c.positionFactor);
    Quaternion expected = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(near.rotation), c.rotationFactor);
    EXPECT_LT(AngleBetween(camera->Rotation(), expected), 0.01f);
  }
}

TEST_F(Rig, AFarTargetIsApproachedWithoutAJump) {
  rig->SetTarget(target);
  target->SetPosition({0, 0, 1000});
  const float dt = 0.05f;
  float before = Vector3::Distance(camera->Position(), target->Position() + near.offset);
  for (int frame = 0; frame < 5; ++frame) {
    host.Tick(1, dt);
    float now = Vector3::Distance(camera->Position(), target->Position() + near.offset);
    // The target stands still, so a 0.05 s step closes 2 x 0.05 = a tenth of the gap: about 993
    // units become 894, then 804.
    EXPECT_NEAR(now, before * (1.f - 2.f * dt), 0.01f);
    before = now;
  }
}

TEST_F(Rig, SnapsAndGlidesBetweenSettings) {
  rig->SetTarget(target);
  ExpectNear(camera->Position(), target->Position() + near.offset);
  EXPECT_LT(AngleBetween(camera->Rotation(), Quaternion::Euler(near.rotation)), 0.01f);

  rig->ChangeCameraSettings(1, false);  // glides
  ExpectNear(camera->Position(), target->Position() + near.offset);
  host.Tick(1, 0.1f);
  ExpectNear(camera->Position(), target->Position() + near.offset + (far.offset - near.offset) * 0.2f);

  // Going back without a snap leaves the camera part of the way, so the next call has a real
  // distance to jump.
  rig->ChangeCameraSettings(0, false);
  rig->ChangeCameraSettings(1, true);  // snaps
  ExpectNear(camera->Position(), target->Position() + far.offset);
  EXPECT_LT(AngleBetween(camera->Rotation(), Quaternion::Euler(far.rotation)), 0.01f);
}

TEST_F(Rig, StandsStillWithoutATargetWhenPausedAndWhenTheTargetIsGone) {
  camera->SetPosition({1, 2, 3});
  host.Tick(5);
  ExpectNear(camera->Position(), {1, 2, 3});

  rig->UpdateTarget(target);
  // With the time scale at 0 the target is set but no game time passes, so the blend makes no
  // progress.
  host.engine().clock().timeScale = 0;
  host.Tick(5);
  ExpectNear(camera->Position(), {1, 2, 3});

  host.engine().clock().timeScale = 1;
  Destroy(target);
  host.Tick(5);
  ExpectNear(camera->Position(), {1, 2, 3});
  EXPECT_TRUE(host.Errors().empty());
}

TEST_F(Rig, ABadSettingsIndexIsACallerError) {
  rig->UpdateTarget(target);
  // Two settings make 0 and 1 the valid indices. Inside a frame the failure ends up in the host's
  // error list; from a direct call it reaches the caller as an exception.
  rig->curSettings = 2;
  host.Tick();
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_THROW(rig->ChangeCameraSettings(5, true), std::out_of_range);
}

// The shapes from 9:16 to 3:4 keep the placements; a taller one gets the tall shift in proportion to
// its extra height, all of it from 9:19.5 on, and a wider one the wide shift in proportion to its extra
// width, all of it from 4:3 on; a screen that turns is fitted again, and the rig glides there.
TEST_F(Rig, PlacementsFitTheScreensShape) {
  // As the level builds it: the framing before the rig, so that the rig follows a new fit at once.
  GameObject* fitted = GameObject::Create("fitted camera");
  auto* framing = fitted->AddComponent<CameraFraming>();
  rig = fitted->AddComponent<CameraController>();
  framing->rig = rig;
  framing->reference = {near, far};
  const CameraSettings tall{{0, 4, 2}, {10, 0, 0}}, wide{{0, -6, 5}, {-4, 0, 0}};
  framing->tallShift = tall;
  framing->wideShift = wide;
  struct Case {
    int width, height;
    float tallness, wideness;
  } cases[] = {{1080, 1920, 0, 0},       {768, 1024, 0, 0}, {900, 1950, 1, 0},  {500, 1500, 1, 0},
               {1024, 1024, 0, 3.f / 7}, {1024, 768, 0, 1}, {1920, 1080, 0, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    host.engine().screen() = {c.width, c.height};
    framing->Apply();
    ExpectNear(rig->settingses[0].offset, near.offset + tall.offset * c.tallness + wide.offset * c.wideness);
    ExpectNear(rig->settingses[1].rotation, far.rotation + tall.rotation * c.tallness + wide.rotation * c.wideness);
  }
  // Half way in height over width: 16/9 to 19.5/9.
  EXPECT_NEAR(CameraFraming::Tallness(9.f / 17.75f), 0.5f, 1e-4f);

  host.engine().screen() = {1080, 1920};
  framing->Apply();
  rig->SetTarget(target);
  host.engine().screen() = {900, 1950};
  host.Tick(1, 0.1f);
  ExpectNear(fitted->Position(), target->Position() + near.offset + tall.offset * 0.2f);
}

}  // namespace
}  // namespace kg
