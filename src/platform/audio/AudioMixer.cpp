#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Synth.h"

namespace kg {

namespace {
constexpr size_t kWindow = AudioMixer::kLookahead + 1;
constexpr float kReleaseSeconds = 0.08f;  // how fast the limiter's gain comes back after a peak
}  // namespace

AudioMixer::AudioMixer() {
  envelope_.fill(1.f);
  release_ = 1.f - std::exp(-1.f / (kReleaseSeconds * kAudioRate));
}

int AudioMixer::AddSound(Render render, int voiceLimit, AudioBus bus) {
  sounds_.push_back({std::move(render), {}, std::max(voiceLimit, 1), bus});
  return static_cast<int>(sounds_.size()) - 1;
}

const std::vector<float>& AudioMixer::Rendered(int id) {
  Sound& sound = sounds_[static_cast<size_t>(id)];
  if (sound.render) {
    sound.samples = sound.render();
    sound.render = nullptr;
  }
  return sound.samples;
}

bool AudioMixer::RenderPending(size_t samples) {
  size_t made = 0;
  for (; nextPending_ < sounds_.size() && (made == 0 || made < samples); ++nextPending_)
    if (sounds_[nextPending_].render) made += Rendered(static_cast<int>(nextPending_)).size() + 1;
  return nextPending_ < sounds_.size();
}

// ---- Voices --------------------------------------------------------------------------------------

AudioMixer::Voice* AudioMixer::FreeVoice() {
  Voice* victim = nullptr;
  for (Voice& v : voices_) {
    if (v.sound < 0) return &v;
    // With every voice in use, the one nearly faded out goes first, then the oldest effect.
    auto rank = [this](const Voice& x) {
      return std::pair{x.fade == 0 ? 1 : 0, sounds_[static_cast<size_t>(x.sound)].bus == AudioBus::music ? 1 : 0};
    };
    if (!victim || rank(v) < rank(*victim) || (rank(v) == rank(*victim) && v.serial < victim->serial)) victim = &v;
  }
  return victim;
}

void AudioMixer::Play(int id, float rate, int offset) {
  if (id < 0 || id >= SoundCount()) return;
  Rendered(id);
  const Sound& sound = sounds_[static_cast<size_t>(id)];
  Voice* oldest = nullptr;
  int sounding = 0;
  for (Voice& v : voices_)
    if (v.sound == id && v.fade == 0) {
      ++sounding;
      if (!oldest || v.serial < oldest->serial) oldest = &v;
    }
  if (sounding >= sound.voiceLimit) {
    if (oldest->delay > 0)
      oldest->sound = -1;  // not heard yet: nothing to fade
    else
      oldest->fade = kFadeSamples;
  }
  Voice* v = FreeVoice();
  *v = {id, 0.0, rate, std::max(offset, 0), 0, nextSerial_++};
}

void AudioMixer::Stop(AudioBus bus) {
  const Bus& b = buses_[static_cast<size_t>(bus)];
  for (Voice& v : voices_) {
    if (v.sound < 0 || sounds_[static_cast<size_t>(v.sound)].bus != bus) continue;
    // A voice not started, or on a bus that is silent already, ends at once.
    if (v.delay > 0 || (b.held && b.gain <= 0.f))
      v.sound = -1;
    else if (v.fade == 0)
      v.fade = kFadeSamples;
  }
}

void AudioMixer::Hold(AudioBus bus, bool held) { buses_[static_cast<size_t>(bus)].held = held; }

int AudioMixer::Voices(int id) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sound == id && v.fade == 0; }));
}

int AudioMixer::Voices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; }));
}

void AudioMixer::MixVoice(Voice& v, std::span<float> out) {
  const std::vector<float>& samples = sounds_[static_cast<size_t>(v.sound)].samples;
  const size_t length = samples.size();
  size_t i = 0;
  if (v.delay > 0) {
    i = std::min<size_t>(static_cast<size_t>(v.delay), out.size());
    v.delay -= static_cast<int>(i);
  }
  if (v.rate == 1.f && v.fade == 0) {  // the common case: as rendered, whole samples
    size_t from = static_cast<size_t>(v.position);
    size_t count = std::min(out.size() - i, length - std::min(from, length));
    for (size_t k = 0; k < count; ++k) out[i + k] += samples[from + k];
    v.position += static_cast<double>(count);
    if (from + count >= length) v.sound = -1;
    return;
  }
  for (; i < out.size(); ++i) {
    size_t at = static_cast<size_t>(v.position);
    if (at >= length) {
      v.sound = -1;
      return;
    }
    float frac = static_cast<float>(v.position - static_cast<double>(at));
    float next = at + 1 < length ? samples[at + 1] : 0.f;
    float sample = samples[at] + (next - samples[at]) * frac;
    v.position += v.rate;
    if (v.fade > 0) {
      out[i] += sample * static_cast<float>(v.fade) / kFadeSamples;
      if (--v.fade == 0) {
        v.sound = -1;
        return;
      }
    } else {
      out[i] += sample;
    }
  }
}

// ---- The mix -------------------------------------------------------------------------------------

void AudioMixer::Mix(std::span<float> out) {
  const size_t n = out.size();
  for (Bus& b : buses_) b.scratch.assign(n, 0.f);
  for (Voice& v : voices_) {
    if (v.sound < 0) continue;
    Bus& b = buses_[static_cast<size_t>(sounds_[static_cast<size_t>(v.sound)].bus)];
    if (b.held && b.gain <= 0.f) continue;  // stands still until the bus is let go
    MixVoice(v, b.scratch);
  }
  std::fill(out.begin(), out.end(), 0.f);
  constexpr float kStep = 1.f / kFadeSamples;
  for (Bus& b : buses_) {
    const float target = b.held ? 0.f : 1.f;
    if (b.gain == target) {
      if (target > 0.f)
        for (size_t i = 0; i < n; ++i) out[i] += b.scratch[i];
      continue;
    }
    for (size_t i = 0; i < n; ++i) {
      b.gain = target > b.gain ? std::min(target, b.gain + kStep) : std::max(target, b.gain - kStep);
      out[i] += b.scratch[i] * b.gain;
    }
  }
  Limit(out);
}

// A look-ahead limiter whose gain can never let a sample past the ceiling: the gain each sample needs
// is held as a running minimum over the look-ahead, released slowly, and smoothed by a moving average
// over the same window. Every value averaged for the sample now leaving the delay line is at most the
// gain that sample needs, so their mean is too.
void AudioMixer::Limit(std::span<float> io) {
  constexpr size_t window = kWindow;
  for (float& sample : io) {
    const size_t slot = static_cast<size_t>(time_) % window;
    const float magnitude = std::abs(sample);
    const float need = magnitude > kCeiling ? kCeiling / magnitude : 1.f;
    needs_[slot] = need;
    delay_[slot] = sample;

    // The running minimum of the needs of the last `window` samples: a queue of sample times whose
    // needs rise from front to back, so its front holds the lowest.
    auto queued = [this](size_t i) { return static_cast<size_t>(minQueue_[(minFront_ + i) % window]) % window; };
    while (minCount_ > 0 && needs_[queued(minCount_ - 1)] >= need) --minCount_;
    minQueue_[(minFront_ + minCount_) % window] = time_;
    ++minCount_;
    while (time_ - minQueue_[minFront_] > kLookahead) {
      minFront_ = (minFront_ + 1) % window;
      --minCount_;
    }
    const float lowest = needs_[queued(0)];

    const float previous = envelope_[(slot + window - 1) % window];
    const float envelope = std::min(lowest, previous + (1.f - previous) * release_);
    envelopeSum_ += envelope - envelope_[slot];
    envelope_[slot] = envelope;

    const float leaving = delay_[(slot + 1) % window];
    sample = std::clamp(leaving * static_cast<float>(envelopeSum_ / window), -kCeiling, kCeiling);
    ++time_;
  }
}

}  // namespace kg
