#include "platform/Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

  // Each distinct note of a track is one sound, added in the order the notes are first heard, so
  // that the mixer renders the first ones first.
  struct Distinct {
    int firstStep;
    size_t track;
    float frequency;
    int steps;
  };
  std::vector<Distinct> distinct;
  std::map<std::tuple<size_t, float, int>, int> soundOf;  // (track, frequency, steps) -> mixer sound
  for (size_t t = 0; t < def.tracks.size(); ++t)
    for (const PatternNote& note : patterns[t].notes)
      if (soundOf.try_emplace({t, note.frequency, note.steps}, -1).second)
        distinct.push_back({note.step, t, note.frequency, note.steps});
  std::stable_sort(distinct.begin(), distinct.end(), [](const Distinct& a, const Distinct& b) { return a.firstStep < b.firstStep; });
  for (const Distinct& d : distinct) {
    const MusicTrack& track = def.tracks[d.track];
    Tone tone = track.instrument;
    tone.frequency = d.frequency;
    tone.length = static_cast<float>(d.steps * stepSamples / kAudioRate) * track.gate;
    auto render = [tone, volume = track.volume] {
      std::vector<float> samples;
      RenderTone(tone, samples);
      Normalise(samples, volume);
      return samples;
    };
    soundOf[{d.track, d.frequency, d.steps}] = mixer.AddSound(render, track.voices, AudioBus::music);
  }

  // A shorter pattern repeats through the loop.
  for (size_t t = 0; t < def.tracks.size(); ++t) {
    const Pattern& pattern = patterns[t];
    for (int repeat = 0; pattern.steps > 0 && repeat < loopSteps / pattern.steps; ++repeat)
      for (const PatternNote& note : pattern.notes)
        events_.push_back({std::llround((repeat * pattern.steps + note.step) * stepSamples),
                           soundOf[{t, note.frequency, note.steps}]});
  }
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
}

void MusicLoop::StartBetween(int64_t from, int64_t to, int offset, AudioMixer& mixer) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), from, [](const Event& e, int64_t at) { return e.at < at; });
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
