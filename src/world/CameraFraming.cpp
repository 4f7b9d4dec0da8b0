#include "world/CameraFraming.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace kg {

namespace {
float ScreenAspect() {
  const Screen& screen = Engine::Current().screen();
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 9.f / 16.f;
}
}  // namespace

float CameraFraming::Tallness(float aspect) {
  constexpr float kReference = 9.f / 16.f;
  if (aspect <= 0) return 0;
  // By height over width, which grows evenly with the extra height of a taller phone.
  return std::clamp((1.f / aspect - 1.f / kReference) / (1.f / kTallest - 1.f / kReference), 0.f, 1.f);
}

float CameraFraming::Wideness(float aspect) {
  // By width over height, which grows evenly with the extra width of a wider screen.
  return std::clamp((aspect - kUpright) / (kSideways - kUpright), 0.f, 1.f);
}

void CameraFraming::Apply() {
  float aspect = ScreenAspect();
  applied_ = aspect;
  float tall = Tallness(aspect), wide = Wideness(aspect);
  CameraController& camera = rig.Checked();
  camera.settingses = reference;
  for (CameraSettings& s : camera.settingses) {
    s.offset = s.offset + tallShift.offset * tall + wideShift.offset * wide;
    s.rotation = s.rotation + tallShift.rotation * tall + wideShift.rotation * wide;
  }
}

void CameraFraming::Update() {
  if (ScreenAspect() != applied_) Apply();
}

}  // namespace kg
