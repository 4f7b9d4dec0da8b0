// PCG32 (O'Neill's permuted congruential generator, XSH RR variant).
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace kg {

void RandomGenerator::Seed(uint64_t seed) {
  // From state 0 the first step leaves just the increment; the seed is added to that and the
  // second step mixes it in. Earlier draws therefore have no effect on the sequence.
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomGenerator::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float RandomGenerator::Range(float min, float max) {
  // 24 random bits over [0, 2^24 - 1] divided by 2^24 - 1 gives both ends exactly.
  float unit = static_cast<float>(NextU32() >> 8) / 16777215.f;
  return min + (max - min) * unit;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // A 32-bit draw times the span, shifted down by 32, stays below the span: a draw of 2^31 in
  // Range(0, 6) gives 3. The span is 64 bits wide because max - min can overflow an int.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }

}  // namespace kg
