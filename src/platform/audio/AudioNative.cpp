// The native sound device: OpenAL Soft (Debian's libopenal), which mixes on its own thread. Our mix
// streams to one source through a ring of four queued buffers of 512 samples, under 50 ms ahead of
// the speaker. Headless runs never open it.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"

namespace kg {

namespace {

using DeviceCall = void (*)(ALCdevice*);
constexpr size_t kBufferSamples = 512;
constexpr int kBuffers = 4;

class OpenAlOutput final : public AudioOutput {
 public:
  OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alGenSources(1, &source_);
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    free_ = buffers_;
    // Pausing the whole device (ALC_SOFT_pause_device) stops OpenAL's own mixing thread too.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
      pause_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
      resume_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
  }
  ~OpenAlOutput() override { Close(); }

  size_t Room(double /*seconds*/) override {
    if (suspended_ || !device_) return 0;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      free_.push_back(buffer);
    }
    return free_.size() * kBufferSamples;
  }

  void Write(std::span<const int16_t> samples) override {
    const size_t size = kBufferSamples;
    for (size_t at = 0; at < samples.size() && !free_.empty(); at += size) {
      ALuint buffer = free_.back();
      free_.pop_back();
      const size_t n = std::min(size, samples.size() - at);
      alBufferData(buffer, AL_FORMAT_MONO16, samples.data() + at, static_cast<ALsizei>(n * sizeof(int16_t)),
                   kAudioRate);
      alSourceQueueBuffers(source_, 1, &buffer);
    }
    // A source that ran dry (a long frame) stops: start it again.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && !suspended_) alSourcePlay(source_);
  }

  void Suspend(bool suspended) override {
    if (suspended == suspended_ || !device_) return;
    suspended_ = suspended;
    if (suspended)
      pause_ ? pause_(device_) : alSourcePause(source_);
    else
      resume_ ? resume_(device_) : alSourcePlay(source_);
  }

  std::string Close() override {
    if (!device_) return {};
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    device_ = nullptr;
    return {};
  }

 private:
  ALCdevice* device_;
  ALCcontext* context_;
  ALuint source_ = 0;
  std::vector<ALuint> buffers_, free_;
  DeviceCall pause_ = nullptr, resume_ = nullptr;
  bool suspended_ = false;
};

}  // namespace

}  // namespace kg

namespace kg::audio_backend {

std::unique_ptr<AudioOutput> OpenDevice(std::string& problem) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    problem = "no sound device can be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    problem = "the sound device gives no context";
    return nullptr;
  }
  return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace kg::audio_backend
