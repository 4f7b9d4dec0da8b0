// The native sound device: OpenAL Soft, which mixes on its own thread, so a short queue serves: four
// buffers of 512 samples keep under 50 ms queued ahead of the speaker. Headless runs never open it.
#include "platform/OpenAlOutput.h"

namespace kg::audio_backend {

std::unique_ptr<AudioOutput> OpenDevice(std::string& problem) { return OpenOpenAl({512, 4}, problem); }

}  // namespace kg::audio_backend
