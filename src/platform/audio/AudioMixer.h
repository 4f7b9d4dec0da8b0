// The mixer: plays rendered sounds as voices and adds them into blocks of samples, deterministic for
// the same calls. Each sound has a voice limit (one more play replaces its oldest voice), each voice
// belongs to a bus (game effects, interface effects, music) that can be held (it fades out, stands
// still and later goes on where it was) or stopped, and a look-ahead limiter on the master keeps every
// sample within the ceiling however many voices sound at once. Sounds are added as recipes and rendered
// a few at a time (RenderPending, once a frame) or when first played, so starting sound costs no
// frame much time. It knows no names, files or devices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kg {

enum class AudioBus { game, ui, music };
inline constexpr int kAudioBuses = 3;

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 48;
  static constexpr float kCeiling = 0.891f;  // -1 dBFS: the loudest sample the mix ever gives
  static constexpr int kFadeSamples = 128;   // a stopped or replaced voice fades out over about 3 ms
  static constexpr int kLookahead = 64;      // the limiter's look-ahead (and the mix's delay), about 1.5 ms

  AudioMixer();

  using Render = std::function<std::vector<float>()>;
  // Adds a sound, rendered later by `render`; returns its id.
  int AddSound(Render render, int voiceLimit, AudioBus bus);
  int SoundCount() const { return static_cast<int>(sounds_.size()); }
  // Renders sounds not rendered yet, in the order they were added, until `samples` samples are made
  // (at least one sound). Returns whether any is left.
  bool RenderPending(size_t samples);
  // Starts sound `id` `offset` samples into the next block, `rate` times as fast as rendered.
  void Play(int id, float rate = 1.f, int offset = 0);
  // Every voice of `bus` fades out and ends.
  void Stop(AudioBus bus);
  // A held bus fades out and its voices stand still until it is let go again.
  void Hold(AudioBus bus, bool held);
  bool Held(AudioBus bus) const { return buses_[static_cast<size_t>(bus)].held; }

  // The next samples of the mix, each within +-kCeiling.
  void Mix(std::span<float> out);

  // Voices of sound `id` that sound at full level (not fading out); all voices in use.
  int Voices(int id) const;
  int Voices() const;

 private:
  struct Sound {
    Render render;  // empty once rendered
    std::vector<float> samples;
    int voiceLimit;
    AudioBus bus;
  };
  struct Voice {
    int sound = -1;  // -1: free
    double position = 0;
    float rate = 1.f;
    int delay = 0;  // samples before it starts
    int fade = 0;   // samples left of its fade-out; 0: not fading
    uint64_t serial = 0;
  };
  struct Bus {
    bool held = false;
    float gain = 1.f;  // ramps to 0 while held, back to 1 when let go
    std::vector<float> scratch;
  };

  const std::vector<float>& Rendered(int id);
  Voice* FreeVoice();
  void MixVoice(Voice& v, std::span<float> out);
  void Limit(std::span<float> io);

  std::vector<Sound> sounds_;
  std::array<Voice, kMaxVoices> voices_{};
  std::array<Bus, kAudioBuses> buses_{};
  uint64_t nextSerial_ = 1;
  size_t nextPending_ = 0;  // sounds before it are rendered, or were when first played

  // The limiter: a delay line of the input, the gain each sample needs, a running minimum of those
  // over the look-ahead, a release envelope, and a moving average of the envelope.
  std::array<float, kLookahead + 1> delay_{};
  std::array<float, kLookahead + 1> envelope_{};
  std::array<int64_t, kLookahead + 1> minQueue_{};  // ring of sample times whose needs rise from front to back
  std::array<float, kLookahead + 1> needs_{};
  size_t minFront_ = 0, minCount_ = 0;
  int64_t time_ = 0;
  float release_ = 1.f;
  double envelopeSum_ = kLookahead + 1;
};

}  // namespace kg
