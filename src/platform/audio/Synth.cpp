/*
 * Renders tones into mono samples, reads track patterns into notes and checks sound banks.
 * RenderSound passes each tone to RenderTone, which calls RenderNote once per arpeggio note; the
 * notes add into one buffer that grows as needed, and Normalise scales the finished sum.
 * Oscillator, noise and filter state live inside a single RenderNote call, so notes do not affect
 * each other. The rendering uses fields as divisors without checking them, so a bank has to pass
 * Validate first. Validate reads patterns through ParsePattern, which returns a problem as text
 * instead of throwing.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kg {

namespace {

constexpr float kNyquist = kAudioRate / 2.f;
constexpr float kLongestSound = 5.f;  // seconds; keeps a typo from filling memory
constexpr int kFilterUpdate = 32;     // samples between the filter's coefficient updates

float Exp2(float x) { return std::exp(x * std::numbers::ln2_v<float>); }

// Deterministic white noise: the same tone renders the same samples every time.
struct Noise {
  // Must not be 0: the shifts and xors would then give 0 forever.
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (2.f / 4294967296.f) - 1.f;
  }
};

// Softens the jump of a square or saw wave at `phase` (0 to 1), so high notes do not alias into hiss.
float PolyBlep(float phase, float step) {
  // Just after the jump the correction is -(1 - t)^2, from -1 back to 0: a rising square edge
  // starts at 1 - 1 = 0, halfway up.
  if (phase < step) {
    float t = phase / step;
    return t + t - t * t - 1.f;
  }
  // Just before the jump it is (1 + t)^2, lifting the low level -1 towards the same midpoint.
  if (phase > 1.f - step) {
    float t = (phase - 1.f) / step;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

float Oscillator(Wave wave, float phase, float step, float duty) {
  switch (wave) {
    case Wave::sine: return std::sin(2.f * std::numbers::pi_v<float> * phase);
    case Wave::triangle: return 1.f - 4.f * std::abs(phase - 0.5f);
    case Wave::saw: return 2.f * phase - 1.f - PolyBlep(phase, step);
    case Wave::square: {
      // Phase counted from the falling edge, so that PolyBlep sees that edge at 0: with duty 0.25,
      // phase 0.2 becomes -0.05 and wraps to 0.95, shortly before the edge.
      float falling = phase - duty;
      if (falling < 0.f) falling += 1.f;
      // Less the pulse's mean (2 duty - 1), so a narrow pulse does not thump as its level changes.
      return (phase < duty ? 1.f : -1.f) + PolyBlep(phase, step) - PolyBlep(falling, step) - (2.f * duty - 1.f);
    }
    // RenderNote sets the noise share to 1 for this wave, which replaces the 0 completely.
    case Wave::noise: return 0.f;
  }
  return 0.f;
}

// A two-pole state-variable filter in its trapezoidal form, stable at any cutoff below Nyquist.
struct Filter {
  // ic1 and ic2 carry over from sample to sample; the rest comes from Tune, which must run before
  // the first Run, since v1 and v2 stay 0 while a1 to a3 are 0.
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 2;
  void Tune(float cutoff, float resonance) {
    // tan grows without bound towards Nyquist, so the cutoff stops at 98% of it, 21609 Hz.
    float g = std::tan(std::numbers::pi_v<float> * std::min(cutoff, kNyquist * 0.98f) / kAudioRate);
    // Damping: 2 at resonance 0, and 0.1 at 0.95; at 0 the filter would ring on without fading.
    k = 2.f - 2.f * resonance;
    a1 = 1.f / (1.f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float Run(FilterKind kind, float v0) {
    float v3 = v0 - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.f * v1 - ic1;
    ic2 = 2.f * v2 - ic2;
    if (std::abs(ic1) < 1e-12f) ic1 = 0.f;  // a dying tail must not become denormal, which is slow
    if (std::abs(ic2) < 1e-12f) ic2 = 0.f;
    switch (kind) {
      case FilterKind::lowpass: return v2;
      case FilterKind::bandpass: return v1;
      case FilterKind::highpass: return v0 - k * v1 - v2;
      case FilterKind::none: return v0;
    }
    return v0;
  }
};

// The envelope's decay, the pitch slide and the cutoff sweep are exponential, so each advances by
// one multiplication per sample (or per filter update) instead of a call of exp.
void RenderNote(const Tone& tone, float frequency, size_t start, std::vector<float>& out) {
  const size_t count = static_cast<size_t>(std::ceil((tone.length + tone.release) * kAudioRate));
  if (out.size() < start + count) out.resize(start + count, 0.f);
  const float dt = 1.f / kAudioRate;
  // An attack shorter than one sample gives 0, which skips the ramp below and its division by
  // attackEnd.
  const size_t attackEnd = static_cast<size_t>(tone.attack * kAudioRate);
  const size_t releaseStart = static_cast<size_t>(tone.length * kAudioRate);
  // At least 1, because slideFactor and cutoffFactor divide by it.
  const size_t sweepEnd = std::max<size_t>(releaseStart, 1);
  const float releaseStep = tone.release > 0.f ? dt / tone.release : 1.f;
  // `decayed` falls to 1/e, about 37%, in `decay` seconds; a factor of 1 keeps full level.
  const float decayFactor = tone.decay > 0.f ? std::exp(-dt / tone.decay) : 1.f;
  // The root that completes the slide after sweepEnd multiplications: for -12 semitones they
  // multiply up to 2^-1, half the pitch.
  const float slideFactor = Exp2(tone.slide / 12.f / static_cast<float>(sweepEnd));
  const float cutoffEnd = tone.cutoffEnd > 0.f ? tone.cutoffEnd : tone.cutoff;
  // The cutoff moves once per kFilterUpdate samples, so each move covers that share of the sweep:
  // 4410 samples take 138 moves.
  const float cutoffFactor =
      std::pow(cutoffEnd / tone.cutoff, static_cast<float>(kFilterUpdate) / static_cast<float>(sweepEnd));
  const float noiseShare = tone.wave == Wave::noise ? 1.f : tone.noise;

  Noise noise;
  Filter filter;
  float phase = 0.f, step = frequency * dt, cutoff = tone.cutoff;
  float decayed = 1.f;  // how much of the way from full level down to `sustain` is left
  float released = 1.f;
  for (size_t i = 0; i < count; ++i) {
    float level;
    if (i < attackEnd) {
      level = static_cast<float>(i) / static_cast<float>(attackEnd);
    } else {
      level = tone.sustain + (1.f - tone.sustain) * decayed;
      decayed = decayed > 1e-6f ? decayed * decayFactor : 0.f;  // no denormals: they are slow
    }
    // The release scales whatever level the attack or decay has reached, so the fade begins
    // without a jump. Rounding can take `released` slightly below 0, hence the max.
    if (i >= releaseStart) {
      level *= std::max(released, 0.f);
      released -= releaseStep;
    }

    // A slide up can carry the pitch past Nyquist; the oscillator is held to half a period per
    // sample.
    float sample = Oscillator(tone.wave, phase, std::min(step, 0.5f), tone.duty);
    phase += std::min(step, 0.5f);
    phase -= std::floor(phase);
    if (i < sweepEnd) step *= slideFactor;
    if (noiseShare > 0.f) sample += noiseShare * (noise.Next() - sample);

    if (tone.filter != FilterKind::none) {
      // Sample 0 tunes too, so Run never sees untuned coefficients.
      if (i % kFilterUpdate == 0) {
        filter.Tune(cutoff, tone.resonance);
        if (i < sweepEnd) cutoff *= cutoffFactor;
      }
      sample = filter.Run(tone.filter, sample);
    }
    out[start + i] += sample * level * tone.gain;
  }
}

}  // namespace

// Three notes 0.08 apart, length 0.1 and release 0.02 give 0.28 seconds. Counting an empty list as
// 1 also keeps the unsigned subtraction from wrapping.
float Tone::Seconds() const {
  return delay + static_cast<float>(std::max<size_t>(notes.size(), 1) - 1) * noteTime + length + release;
}

const SoundDef* SoundBank::Sound(std::string_view name) const {
  for (const SoundDef& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

const MusicDef* SoundBank::Music(std::string_view name) const {
  for (const MusicDef& m : music)
    if (m.name == name) return &m;
  return nullptr;
}

void RenderTone(const Tone& tone, std::vector<float>& out) {
  const size_t noteCount = std::max<size_t>(tone.notes.size(), 1);
  for (size_t n = 0; n < noteCount; ++n) {
    float semitones = tone.notes.empty() ? 0.f : tone.notes[n];
    float start = tone.delay + static_cast<float>(n) * tone.noteTime;
    // 12 semitones double the frequency. Notes closer together than length plus release overlap
    // and add up.
    RenderNote(tone, tone.frequency * Exp2(semitones / 12.f), static_cast<size_t>(std::lround(start * kAudioRate)),
               out);
  }
}

void Normalise(std::vector<float>& samples, float volume) {
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (peak <= 0.f) return;
  const float scale = volume / peak;
  for (float& s : samples) s *= scale;
}

// Scaling comes after mixing, so tone gains count only against each other: gains 2 and 1 sound
// like 1 and 0.5.
std::vector<float> RenderSound(const SoundDef& sound) {
  std::vector<float> samples;
  for (const Tone& tone : sound.tones) RenderTone(tone, samples);
  Normalise(samples, sound.volume);
  return samples;
}

// ---- Patterns ------------------------------------------------------------------------------------

namespace {

// A note name (C4, F#3, Bb2) as a frequency; 0 when the text is not one.
float NoteFrequency(const std::string& name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G above C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.f;
  int semitone = kSemitone[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++semitone, ++at;
  else if (name[at] == 'b')
    --semitone, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0.f;
  // C4 is 12 * 5 + 0 = 60 and A4 is 69, which the next line turns into 440 Hz. Cb4 gives 59, the
  // same as B3.
  int midi = 12 * (name[at] - '0' + 1) + semitone;
  return 440.f * Exp2(static_cast<float>(midi - 69) / 12.f);
}

}  // namespace

Pattern ParsePattern(const MusicTrack& track) {
  Pattern p;
  const std::string& text = track.pattern;
  for (size_t at = text.find_first_not_of(' '); at != std::string::npos; at = text.find_first_not_of(' ', at)) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string token = text.substr(at, end - at);
    at = end;
    if (token == "|") continue;
    // Bars are skipped before this and take no step, while rests and holds do: "C4 - | . x" gives
    // C4 at step 0 for 2 steps, x at step 3, and 4 steps in all.
    const int step = p.steps++;
    if (token == ".") continue;
    if (token == "-") {
      // The last note must end exactly where this step begins; in "C4 . -" it ends at step 1 while
      // the hold is step 2, so the hold is refused.
      if (p.notes.empty() || p.notes.back().step + p.notes.back().steps != step) {
        p.problem = "step " + std::to_string(step + 1) + ": \"-\" holds a note, but no note sounds before it";
        return p;
      }
      ++p.notes.back().steps;
      continue;
    }
    float frequency = token == "x" ? track.instrument.frequency : NoteFrequency(token);
    if (frequency <= 0.f) {
      p.problem = "step " + std::to_string(step + 1) + ": \"" + token + "\" is not a note (C4, F#3, Bb2), x, - or .";
      return p;
    }
    p.notes.push_back({step, 1, frequency});
  }
  if (p.steps == 0) p.problem = "empty; a track needs at least one step";
  return p;
}

// ---- Validation ----------------------------------------------------------------------------------

namespace {

// Checks as a table: one condition, the field it is about, and what it must be.
struct Check {
  bool ok;
  const char* field;
  const char* what;
};

void Report(std::initializer_list<Check> checks, const std::string& at, json::Problems& problems) {
  for (const Check& c : checks)
    if (!c.ok) problems.Add(at + "." + c.field, c.what);
}

std::string Indexed(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Conditions state what is right, so a NaN fails its comparison and is reported. RenderNote relies
// on several ranges: it divides by cutoff, for one.
void CheckTone(const Tone& t, const std::string& at, json::Problems& problems) {
  Report({{t.frequency > 0.f && t.frequency < kNyquist, "frequency", "must lie between 0 and 22050 Hz"},
          {t.duty > 0.f && t.duty < 1.f, "duty", "must lie between 0 and 1"},
          {t.noise >= 0.f && t.noise <= 1.f, "noise", "must be 0 to 1"},
          {t.attack >= 0.f && t.decay >= 0.f && t.release >= 0.f && t.delay >= 0.f, "attack",
           "attack, decay, release and delay must not be negative"},
          {t.sustain >= 0.f && t.sustain <= 1.f, "sustain", "must be 0 to 1"},
          {t.length > 0.f, "length", "must be above 0 seconds"},
          {t.cutoff > 0.f && t.cutoff < kNyquist, "cutoff", "must lie between 0 and 22050 Hz"},
          {t.cutoffEnd >= 0.f && t.cutoffEnd < kNyquist, "cutoffEnd", "must be 0 (no sweep) or below 22050 Hz"},
          {t.resonance >= 0.f && t.resonance <= 0.95f, "resonance", "must be 0 to 0.95"},
          {t.gain >= 0.f, "gain", "must not be negative"},
          {t.noteTime >= 0.f, "noteTime", "must not be negative"},
          {std::abs(t.slide) <= 48.f, "slide", "must be within 48 semitones (four octaves) up or down"},
          {t.Seconds() <= kLongestSound, "length",
           "the tone lasts more than 5 seconds (delay, notes, length and release together)"}},
         at, problems);
}

template <class T>
void CheckNames(const std::vector<T>& items, const std::string& list, json::Problems& problems) {
  for (size_t i = 0; i < items.size(); ++i) {
    // Only names before this one are compared, so with a, b, a the problem lands on index 2 and
    // the first use goes unreported.
    auto earlier = [&](const T& other) { return other.name == items[i].name; };
    bool twice = std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i), earlier);
    Report({{!items[i].name.empty(), "name", "empty; the game plays it by its name"},
            {items[i].name.empty() || !twice, "name", "used twice; every name must be another"}},
           Indexed(list, i), problems);
  }
}

}  // namespace

json::Problems Validate(const SoundBank& bank) {
  json::Problems problems;
  CheckNames(bank.sounds, "sounds", problems);
  for (size_t i = 0; i < bank.sounds.size(); ++i) {
    const SoundDef& s = bank.sounds[i];
    const std::string at = Indexed("sounds", i);
    Report({{s.volume > 0.f && s.volume <= 1.f, "volume", "must lie above 0 and at most 1"},
            {s.voices >= 1 && s.voices <= 16, "voices", "must be 1 to 16"},
            {s.jitter >= 0.f && s.jitter <= 12.f, "jitter", "must be 0 to 12 semitones"},
            {!s.tones.empty(), "tones", "empty; a sound needs at least one tone"}},
           at, problems);
    for (size_t t = 0; t < s.tones.size(); ++t) CheckTone(s.tones[t], Indexed(at + ".tones", t), problems);
  }
  CheckNames(bank.music, "music", problems);
  for (size_t i = 0; i < bank.music.size(); ++i) {
    const MusicDef& m = bank.music[i];
    const std::string at = Indexed("music", i);
    Report({{m.tempo >= 20.f && m.tempo <= 400.f, "tempo", "must be 20 to 400 beats per minute"},
            {m.stepsPerBeat >= 1 && m.stepsPerBeat <= 16, "stepsPerBeat", "must be 1 to 16"},
            {!m.tracks.empty(), "tracks", "empty; music needs at least one track"}},
           at, problems);
    // Patterns are read first, because the longest must be known before a track is checked against
    // it.
    std::vector<Pattern> patterns;
    int longest = 0;
    for (const MusicTrack& track : m.tracks) {
      patterns.push_back(ParsePattern(track));
      longest = std::max(longest, patterns.back().steps);
    }
    for (size_t t = 0; t < m.tracks.size(); ++t) {
      const MusicTrack& track = m.tracks[t];
      const Pattern& p = patterns[t];
      const std::string tat = Indexed(at + ".tracks", t);
      CheckTone(track.instrument, tat + ".instrument", problems);
      // With a longest pattern of 16 steps, 8 fits and 6 does not, since 16 % 6 = 4. The test for
      // 0 avoids a modulo by zero; ParsePattern reports the empty pattern.
      Report({{track.volume > 0.f && track.volume <= 1.f, "volume", "must lie above 0 and at most 1"},
              {track.gate > 0.f && track.gate <= 1.f, "gate", "must lie above 0 and at most 1"},
              {track.voices >= 1 && track.voices <= 8, "voices", "must be 1 to 8"},
              {p.steps == 0 || longest % p.steps == 0, "pattern",
               "its steps do not fit the loop (the longest pattern) evenly; a shorter pattern repeats, so its "
               "length must divide the longest one's"}},
             tat, problems);
      if (!p.problem.empty()) problems.Add(tat + ".pattern", p.problem);
    }
  }
  return problems;
}

}  // namespace kg
