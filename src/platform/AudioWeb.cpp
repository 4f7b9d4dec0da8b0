// The browser's sound device: emscripten's OpenAL, which schedules the queued buffers on Web Audio
// from a timer every 25 ms, 100 ms ahead; the queue holds a little more than that (six buffers of 1024
// samples, 139 ms), so a busy frame does not run it dry. The browser starts the audio context on the
// page's first touch or key; until then nothing is taken from the queue and nothing is mixed.
#include "platform/OpenAlOutput.h"

namespace kg::audio_backend {

std::unique_ptr<AudioOutput> OpenDevice(std::string& problem) { return OpenOpenAl({1024, 6}, problem); }

}  // namespace kg::audio_backend
