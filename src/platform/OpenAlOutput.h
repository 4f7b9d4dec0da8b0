// The sound device through OpenAL: OpenAL Soft natively, emscripten's OpenAL (Web Audio underneath)
// in the browser. The mix streams to one source through a small ring of queued buffers; AudioNative.cpp
// and AudioWeb.cpp open it with the buffer sizes that suit their platform.
#pragma once

#include <memory>
#include <string>

#include "platform/AudioOutput.h"

namespace kg {

struct OpenAlQueue {
  int bufferSamples = 512;  // samples per queued buffer
  int buffers = 4;          // buffers in the ring: the most that is queued ahead of the speaker
};

// The default device, or null with the reason in `problem`.
std::unique_ptr<AudioOutput> OpenOpenAl(OpenAlQueue queue, std::string& problem);

}  // namespace kg
