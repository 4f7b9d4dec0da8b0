// Frame time: scaled and unscaled steps, game time, and the global time scale (0 pauses, 1 normal,
// 2 double speed). The clock survives scene loads. Headless hosts tick it with a fixed unscaled step.
#pragma once

#include <cstdint>

namespace kg {

struct Clock {
  float timeScale = 1.f;
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;          // game time: the sum of scaled steps
  double unscaledTime = 0.0;  // real time since start
  uint64_t frameCount = 0;

  void Advance(float unscaledStep) {
    unscaledDeltaTime = unscaledStep;
    deltaTime = unscaledStep * timeScale;
    time += deltaTime;
    unscaledTime += unscaledStep;
    ++frameCount;
  }
};

namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float GameTime();
float UnscaledTime();
float TimeScale();
void SetTimeScale(float scale);
uint64_t FrameCount();
}  // namespace Time

}  // namespace kg
