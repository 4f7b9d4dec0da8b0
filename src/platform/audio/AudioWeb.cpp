// The browser's sound device: Web Audio. Each frame's mix becomes a short buffer scheduled right after
// the one before, keeping about 90 ms ahead of the speaker, so a busy frame does not run it dry. The
// browser lets the audio context start only on a gesture: the first tap, click or key starts it, and
// until then the mix is made and dropped, so that nothing piles up to burst out at the first tap.
// While the page is hidden (the app's pause) the context is suspended. A few lines of our own in
// place of emscripten's OpenAL library, whose JavaScript alone adds about 10 KB (gzip) to the download.
#include <emscripten/emscripten.h>

#include <cmath>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"

namespace {

// clang-format off
EM_JS(int, kg_audio_open, (), {
  var Context = window['AudioContext'] || window['webkitAudioContext'];
  var audio;
  try {
    audio = Module['kgAudio'] = {context: new Context(), next: 0, paused: false};
  } catch (e) {
    return 0;
  }
  var start = function() {
    if (audio.context.state == 'suspended' && !audio.paused) audio.context.resume();
  };
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
    document.addEventListener(name, start, true);
  });
  return 1;
});
// clang-format on

// Seconds scheduled ahead of the speaker, or -1 while the context does not run.
// clang-format off
EM_JS(double, kg_audio_ahead, (), {
  var audio = Module['kgAudio'];
  return audio.context.state == 'running' ? Math.max(audio.next - audio.context.currentTime, 0) : -1;
});
// clang-format on

// clang-format off
EM_JS(void, kg_audio_write, (const short* samples, int count, int rate), {
  var audio = Module['kgAudio'];
  var context = audio.context;
  var buffer = context.createBuffer(1, count, rate);
  var channel = buffer.getChannelData(0);
  for (var i = 0; i < count; ++i) channel[i] = HEAP16[(samples >> 1) + i] / 32768;
  var source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  var at = Math.max(audio.next, context.currentTime + 0.01);
  source.start(at);
  audio.next = at + count / rate;
});
// clang-format on

// clang-format off
EM_JS(void, kg_audio_suspend, (int suspended), {
  var audio = Module['kgAudio'];
  audio.paused = !!suspended;
  if (suspended) audio.context.suspend();
  else if (navigator['userActivation'] && navigator['userActivation']['hasBeenActive']) audio.context.resume();
});
// clang-format on

// clang-format off
EM_JS(void, kg_audio_close, (), {
  var audio = Module['kgAudio'];
  if (audio) audio.context.close();
  Module['kgAudio'] = null;
});
// clang-format on

}  // namespace

namespace kg {

namespace {

constexpr double kAhead = 0.09;  // seconds kept scheduled

class WebAudioOutput final : public AudioOutput {
 public:
  size_t Room(double seconds) override {
    const double ahead = kg_audio_ahead();
    running_ = ahead >= 0;
    if (!running_) {  // the frame's share, made and dropped
      owed_ += seconds * kAudioRate;
      auto n = static_cast<size_t>(owed_);
      owed_ -= static_cast<double>(n);
      return n;
    }
    return ahead < kAhead ? static_cast<size_t>(std::ceil((kAhead - ahead) * kAudioRate)) : 0;
  }
  void Write(std::span<const int16_t> samples) override {
    if (running_ && !samples.empty()) kg_audio_write(samples.data(), static_cast<int>(samples.size()), kAudioRate);
  }
  void Suspend(bool suspended) override { kg_audio_suspend(suspended); }
  std::string Close() override {
    kg_audio_close();
    return {};
  }

 private:
  bool running_ = false;
  double owed_ = 0;
};

}  // namespace

namespace audio_backend {

std::unique_ptr<AudioOutput> OpenDevice(std::string& problem) {
  if (!kg_audio_open()) {
    problem = "this browser gives no Web Audio context";
    return nullptr;
  }
  return std::make_unique<WebAudioOutput>();
}

}  // namespace audio_backend

}  // namespace kg
