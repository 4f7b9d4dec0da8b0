#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>

namespace kg {

MusicLoop::MusicLoop(const MusicDef& def, AudioMixer& mixer) {
  const double stepSamples = kAudioRate * 60.0 / (def.tempo * def.stepsPerBeat);
  std::vector<Pattern> patterns;
  int loopSteps = 1;
  for (const MusicTrack& track : def.tracks) {
    patterns.push_back(ParsePattern(track));
    loopSteps = std::max(loopSteps, patterns.back().steps);
  }
  length_ = std::max<int64_t>(1, std::llround(loopSteps * stepSamples));

  // Step by step through the loop (a shorter pattern repeats), track by track: the events come out in
  // time order, and each distinct note of a track becomes a sound when it is first heard, so that
  // the mixer renders the first ones first.
  struct Distinct {
    size_t track;
    float frequency;
    int steps;
    int sound;
  };
  std::vector<Distinct> distinct;
  for (int step = 0; step < loopSteps; ++step)
    for (size_t t = 0; t < def.tracks.size(); ++t) {
      const Pattern& pattern = patterns[t];
      if (pattern.steps <= 0) continue;
      for (const PatternNote& note : pattern.notes) {
        if (note.step != step % pattern.steps) continue;
        auto same = [&](const Distinct& d) {
          return d.track == t && d.frequency == note.frequency && d.steps == note.steps;
        };
        auto known = std::find_if(distinct.begin(), distinct.end(), same);
        if (known == distinct.end()) {
          const MusicTrack& track = def.tracks[t];
          Tone tone = track.instrument;
          tone.frequency = note.frequency;
          tone.length = static_cast<float>(note.steps * stepSamples / kAudioRate) * track.gate;
          auto render = [tone, volume = track.volume] {
            std::vector<float> samples;
            RenderTone(tone, samples);
            Normalise(samples, volume);
            return samples;
          };
          distinct.push_back({t, note.frequency, note.steps, mixer.AddSound(render, track.voices, AudioBus::music)});
          known = distinct.end() - 1;
        }
        events_.push_back({std::llround(step * stepSamples), known->sound});
      }
    }
}

void MusicLoop::StartBetween(int64_t from, int64_t to, int offset, AudioMixer& mixer) const {
  auto it =
      std::lower_bound(events_.begin(), events_.end(), from, [](const Event& e, int64_t at) { return e.at < at; });
  for (; it != events_.end() && it->at < to; ++it) mixer.Play(it->sound, 1.f, offset + static_cast<int>(it->at - from));
}

void MusicLoop::Schedule(int64_t position, int count, AudioMixer& mixer) const {
  position %= length_;
  const int64_t end = position + count;
  StartBetween(position, std::min(end, length_), 0, mixer);
  // Past the loop's end: from its start again (a block is far shorter than a loop, but be exact).
  for (int64_t wrapped = length_; wrapped < end; wrapped += length_)
    StartBetween(0, std::min(end - wrapped, length_), static_cast<int>(wrapped - position), mixer);
}

}  // namespace kg
