/*
 * Turns mixed samples into a WAV file whose length follows the frame time it is told of. The
 * constructor writes a header with zero sizes, Room turns the summed time into samples due, Write
 * appends them and counts them, and Close puts the real sizes into the header. The sample count
 * links the three: it sets what Room offers next and what Close records.
 */
#include "platform/audio/AudioOutput.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/stores/Files.h"

namespace kg {

namespace {

constexpr uint32_t kHeaderBytes = 44;

// Little-endian fields, whatever the machine's order.
template <size_t N>
void Put(std::array<char, N>& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::array<char, kHeaderBytes> Header(uint32_t dataBytes) {
  std::array<char, kHeaderBytes> h{};
  auto text = [&](size_t at, const char* four) {
    for (size_t i = 0; i < 4; ++i) h[at + i] = four[i];
  };
  text(0, "RIFF");
  // This size leaves out the first 8 of the 44 header bytes: 100 samples are 200 data bytes, so
  // 236 here.
  Put(h, 4, 36 + dataBytes, 4);
  text(8, "WAVE");
  text(12, "fmt ");
  Put(h, 16, 16, 4);  // the format chunk's size
  Put(h, 20, 1, 2);   // PCM
  Put(h, 22, 1, 2);   // mono
  Put(h, 24, kAudioRate, 4);
  Put(h, 28, kAudioRate * 2, 4);  // bytes per second
  Put(h, 32, 2, 2);               // bytes per sample
  Put(h, 34, 16, 2);              // bits per sample
  text(36, "data");
  Put(h, 40, dataBytes, 4);
  return h;
}

}  // namespace

WavFileOutput::WavFileOutput(std::filesystem::path path) : path_(std::move(path)) {
  try {
    files::RequireOutputFile(path_);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("the sound file cannot be written: ") + e.what());
  }
  file_.open(path_, std::ios::binary | std::ios::trunc);
  auto header = Header(0);
  if (file_) file_.write(header.data(), header.size());
  if (!file_) throw std::runtime_error("the sound file " + path_.string() + " cannot be written");
}

WavFileOutput::~WavFileOutput() { Close(); }

size_t WavFileOutput::Room(double seconds) {
  // Summing time before rounding keeps fractions from being lost: totals of 735.4 and then 1470.8
  // samples give 735 and then 736, if each offer is written.
  seconds_ += seconds;
  const auto due = static_cast<uint64_t>(std::llround(seconds_ * kAudioRate));
  return due > written_ ? static_cast<size_t>(due - written_) : 0;
}

void WavFileOutput::Write(std::span<const int16_t> samples) {
  if (closed_) return;
  std::vector<char> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Unsigned, so the shift brings in no sign bits: -2 is 0xFFFE, stored as FE FF.
    const auto bits = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(bits & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  written_ += samples.size();
}

std::string WavFileOutput::Close() {
  if (closed_) return {};
  // Set first, so the destructor's call after an explicit Close does nothing.
  closed_ = true;
  auto header = Header(static_cast<uint32_t>(written_ * 2));
  file_.seekp(0);
  file_.write(header.data(), header.size());
  file_.close();
  // A failed stream stays failed, so an earlier Write's error shows up here too.
  return file_ ? std::string() : "the sound file " + path_.string() + " could not be written to the end";
}

}  // namespace kg
