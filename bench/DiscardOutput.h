// A sound output for benchmarks: it takes a frame's worth of samples, as the headless WAV output
// does, and drops them, so that what is measured is the mixing and not a file.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"

namespace kg::bench {

struct DiscardOutput : AudioOutput {
  double seconds = 0;
  uint64_t taken = 0;
  size_t Room(double step) override {
    seconds += step;
    auto due = static_cast<uint64_t>(std::llround(seconds * kAudioRate));
    size_t n = static_cast<size_t>(due - taken);
    taken = due;
    return n;
  }
  void Write(std::span<const int16_t> samples) override { benchmark::DoNotOptimize(samples.data()); }
};

}  // namespace kg::bench
