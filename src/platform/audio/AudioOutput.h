// Where the mix goes, and the headless backend. An output only takes mixed blocks of 16-bit mono
// samples at kAudioRate; it never mixes. The headless backend writes them to a WAV file, paced by the
// frame time so that a run gives the same file every time; a front end's device (AudioNative.cpp,
// AudioWeb.cpp) takes what its queue has room for. A new backend starts by copying WavFileOutput.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

namespace kg {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // How many samples the output takes now, `seconds` of frame time after the last call.
  virtual size_t Room(double seconds) = 0;
  virtual void Write(std::span<const int16_t> samples) = 0;
  // The app leaves (true) or comes back to the foreground.
  virtual void Suspend(bool /*suspended*/) {}
  // Finishes the output; returns what went wrong, or "".
  virtual std::string Close() { return {}; }
};

// A run's mix as a 16-bit mono WAV file: exactly the samples of the frame time that has passed.
class WavFileOutput final : public AudioOutput {
 public:
  // Throws std::runtime_error naming the file when it cannot be written or is no regular file (a pipe,
  // a device).
  explicit WavFileOutput(std::filesystem::path path);
  ~WavFileOutput() override;
  size_t Room(double seconds) override;
  void Write(std::span<const int16_t> samples) override;
  // Writes the sizes into the header.
  std::string Close() override;

 private:
  std::filesystem::path path_;
  std::ofstream file_;
  double seconds_ = 0;
  uint64_t written_ = 0;
  bool closed_ = false;
};

namespace audio_backend {
// The host's sound device, or null with the reason in `problem` where there is none.
std::unique_ptr<AudioOutput> OpenDevice(std::string& problem);
}  // namespace audio_backend

}  // namespace kg
