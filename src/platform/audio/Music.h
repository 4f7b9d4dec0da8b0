// Music: a loop of tracks played through the mixer. Building a loop adds every distinct note of each
// track (its pitch and length, rendered with the track's instrument) to the mixer as a sound on the
// music bus; playing then only starts those sounds at their steps, exact to the sample, loop after loop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Synth.h"

namespace kg {

class MusicLoop {
 public:
  // Adds the notes of `def` (valid, as Validate checks) to `mixer`.
  MusicLoop(const MusicDef& def, AudioMixer& mixer);
  int64_t LengthSamples() const { return length_; }
  // Starts the notes due in the `count` samples from `position` on, wrapping at the loop's end.
  void Schedule(int64_t position, int count, AudioMixer& mixer) const;

 private:
  struct Event {
    int64_t at;  // sample within the loop
    int sound;
  };
  void StartBetween(int64_t from, int64_t to, int offset, AudioMixer& mixer) const;
  std::vector<Event> events_;  // by time
  int64_t length_ = 1;
};

}  // namespace kg
