// The game's own synthesiser: sound definitions as data (content/sounds.json) and their rendering into
// samples, so that no sound file is shipped. A sound is one or more tones; a tone is an oscillator or
// noise with a pitch slide, an envelope, an optional filter, and optionally an arpeggio of notes. Music
// definitions (a loop of tracks, each an instrument tone and a pattern of notes) are read here too and
// played by Music.h. Each sound is rendered once; the mixer spreads that over the first frames.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.h"

namespace kg {

// Samples per second of every rendered sound, of the mix and of every output (mono).
inline constexpr int kAudioRate = 44100;

enum class Wave { sine, triangle, square, saw, noise };
enum class FilterKind { none, lowpass, highpass, bandpass };

struct Tone {
  Wave wave = Wave::square;
  float duty = 0.5f;        // square: the share of each period that is high
  float frequency = 440.f;  // Hz at the start
  float slide = 0.f;        // semitones the pitch moves over `length` (-12: an octave down)
  float noise = 0.f;        // 0 to 1: how much white noise replaces the oscillator
  float attack = 0.002f;    // seconds to full level
  float decay = 0.f;        // seconds: time constant of the fall from full level to `sustain`; 0 holds full level
  float sustain = 0.f;      // level the decay falls to, 0 to 1
  float length = 0.1f;      // seconds from the note's start to its release
  float release = 0.02f;    // seconds of fade to silence after `length`
  FilterKind filter = FilterKind::none;
  float cutoff = 2000.f;     // Hz at the start
  float cutoffEnd = 0.f;     // Hz at `length` (0: stays at `cutoff`)
  float resonance = 0.f;     // 0 to 0.95
  float delay = 0.f;         // seconds after the sound's start
  float gain = 1.f;          // level among the sound's tones
  std::vector<float> notes;  // an arpeggio: semitones above `frequency`, one note after another (empty: one note)
  float noteTime = 0.08f;    // seconds from one arpeggio note to the next

  float Seconds() const;  // from the sound's start to the tone's last sample
  static constexpr auto Fields() {
    using T = Tone;
    return std::tuple{
        json::F("wave", &T::wave),           json::F("duty", &T::duty),           json::F("frequency", &T::frequency),
        json::F("slide", &T::slide),         json::F("noise", &T::noise),         json::F("attack", &T::attack),
        json::F("decay", &T::decay),         json::F("sustain", &T::sustain),     json::F("length", &T::length),
        json::F("release", &T::release),     json::F("filter", &T::filter),       json::F("cutoff", &T::cutoff),
        json::F("cutoffEnd", &T::cutoffEnd), json::F("resonance", &T::resonance), json::F("delay", &T::delay),
        json::F("gain", &T::gain),           json::F("notes", &T::notes),         json::F("noteTime", &T::noteTime)};
  }
};

struct SoundDef {
  std::string name;
  float volume = 0.5f;  // peak level of the rendered sound, 0 to 1
  int voices = 4;       // copies that may sound at once; one more replaces the oldest
  float jitter = 0.f;   // semitones: each play is pitched up or down by up to this much, at random
  bool ui = false;      // an answer to a touch: plays while the game is paused (other sounds are held with it)
  std::vector<Tone> tones;
  static constexpr auto Fields() {
    using S = SoundDef;
    return std::tuple{json::F("name", &S::name),     json::F("volume", &S::volume), json::F("voices", &S::voices),
                      json::F("jitter", &S::jitter), json::F("ui", &S::ui),         json::F("tones", &S::tones)};
  }
};

struct MusicTrack {
  std::string name;     // for people reading the file
  Tone instrument;      // `frequency` is the pitch of an "x"; note names give their own
  float volume = 0.3f;  // peak level of each note
  float gate = 0.85f;   // share of a note's steps that it is held before its release
  int voices = 2;       // notes of this track that may sound at once
  // One token per step, separated by spaces: a note (C4, F#3, Bb2; A4 is 440 Hz), x (the instrument's
  // own pitch), - (the note before goes on), . (rest); | marks bars for the reader and is skipped.
  std::string pattern;
  static constexpr auto Fields() {
    using T = MusicTrack;
    return std::tuple{json::F("name", &T::name),     json::F("instrument", &T::instrument),
                      json::F("volume", &T::volume), json::F("gate", &T::gate),
                      json::F("voices", &T::voices), json::F("pattern", &T::pattern)};
  }
};

struct MusicDef {
  std::string name;
  float tempo = 100.f;   // beats per minute
  int stepsPerBeat = 4;  // pattern steps in one beat (4: sixteenth notes)
  std::vector<MusicTrack> tracks;
  static constexpr auto Fields() {
    using M = MusicDef;
    return std::tuple{json::F("name", &M::name), json::F("tempo", &M::tempo), json::F("stepsPerBeat", &M::stepsPerBeat),
                      json::F("tracks", &M::tracks)};
  }
};

struct SoundBank {
  std::vector<SoundDef> sounds;
  std::vector<MusicDef> music;
  const SoundDef* Sound(std::string_view name) const;
  const MusicDef* Music(std::string_view name) const;
  static constexpr auto Fields() {
    return std::tuple{json::F("sounds", &SoundBank::sounds), json::F("music", &SoundBank::music)};
  }
};

// A track's pattern read into notes: `step` and `steps` in pattern steps, `frequency` in Hz.
struct PatternNote {
  int step = 0;
  int steps = 1;
  float frequency = 0.f;
};
struct Pattern {
  std::vector<PatternNote> notes;
  int steps = 0;        // tokens, rests and holds included
  std::string problem;  // why the pattern cannot be read ("" when it can)
};
Pattern ParsePattern(const MusicTrack& track);

// One tone (its delay and arpeggio included) added into `out`, which grows to fit; gain as given.
void RenderTone(const Tone& tone, std::vector<float>& out);
// A whole sound, its peak scaled to `volume`.
std::vector<float> RenderSound(const SoundDef& sound);
// Scales `samples` so that their peak is `volume` (silence stays silence).
void Normalise(std::vector<float>& samples, float volume);

// What is wrong with a bank, each problem naming its field ("sounds[2].tones[0].frequency: ...").
json::Problems Validate(const SoundBank& bank);

}  // namespace kg

namespace kg::json {
template <>
struct EnumNames<Wave> {
  static constexpr std::array<std::string_view, 5> names{"sine", "triangle", "square", "saw", "noise"};
};
template <>
struct EnumNames<FilterKind> {
  static constexpr std::array<std::string_view, 4> names{"none", "lowpass", "highpass", "bandpass"};
};
}  // namespace kg::json
