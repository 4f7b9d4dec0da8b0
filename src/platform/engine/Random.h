// The engine's one random generator (PCG32): seedable, identical on every platform, so a headless
// run with the same seed, script and step repeats exactly.
#pragma once

#include <cstdint>

namespace kg {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);

 private:
  uint64_t state_ = 0;
};

namespace Random {
float Range(float min, float max);
int Range(int min, int max);
}  // namespace Random

}  // namespace kg
