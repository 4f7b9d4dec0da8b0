// What one rendered frame cost the GPU front: draw calls, triangles, instances; and a fingerprint of
// its picture, by which a host tells that a frame would show nothing new.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace kg::render {

struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
  int instances = 0;
  uint64_t picture = 0;  // the same for two frames that draw the same

  // Mixes bytes into the fingerprint, eight at a time (FNV-1a on 64-bit words).
  template <class T>
  void Mix(const std::vector<T>& items) {
    Mix(items.data(), items.size() * sizeof(T));
  }
  void Mix(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t at = 0; at < size; at += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + at, size - at < 8 ? size - at : 8);
      picture = (picture ^ word) * 0x100000001b3ull;
    }
    picture = (picture ^ size) * 0x100000001b3ull;
  }
  void Count(long long trianglesPerInstance, int instanceCount) {
    ++drawCalls;
    triangles += trianglesPerInstance * instanceCount;
    instances += instanceCount;
  }
};

}  // namespace kg::render
