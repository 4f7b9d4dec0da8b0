// A sound output for tests: it keeps every sample it is given, paced by the frame time as the
// headless WAV output is.
#pragma once

#include <cmath>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"

namespace kg::test {

struct AudioCapture : AudioOutput {
  std::vector<int16_t>* samples;
  double seconds = 0;
  explicit AudioCapture(std::vector<int16_t>* into) : samples(into) {}
  size_t Room(double step) override {
    seconds += step;
    return static_cast<size_t>(std::llround(seconds * kAudioRate)) - samples->size();
  }
  void Write(std::span<const int16_t> s) override { samples->insert(samples->end(), s.begin(), s.end()); }
};

}  // namespace kg::test
