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

  // The running engine's clock, set and given back with the running engine: the Time functions read
  // it inline, as game code asks for the frame's time in its hottest paths.
  static Clock* running;
};

// The running engine's time. Each throws std::logic_error when no engine is running.
namespace Time {
[[noreturn]] void NoEngine();
inline Clock& Running() {
  if (!Clock::running) [[unlikely]]
    NoEngine();
  return *Clock::running;
}
inline float DeltaTime() { return Running().deltaTime; }
inline float UnscaledDeltaTime() { return Running().unscaledDeltaTime; }
inline float GameTime() { return static_cast<float>(Running().time); }
inline float UnscaledTime() { return static_cast<float>(Running().unscaledTime); }
inline float TimeScale() { return Running().timeScale; }
inline void SetTimeScale(float scale) { Running().timeScale = scale; }
inline uint64_t FrameCount() { return Running().frameCount; }
}  // namespace Time

}  // namespace kg
