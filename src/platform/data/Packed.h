// A compact binary form of plain records (the records of Json.h, with their field lists): fields in
// declaration order, with no names, numbers as their bytes, texts and lists after their length. It is
// for data that a build step has already read and checked from JSON, so that a program can take it
// back without the JSON reader or the checks (the browser build's content). Reading checks only that
// the bytes hold what the record needs; anything short or left over throws PackedError.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/data/Json.h"

namespace kg::packed {

struct PackedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- writing -----------------------------------------------------------------------------------

template <class T>
void Write(std::string& out, const T& value) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    Write(out, static_cast<uint32_t>(value.size()));
    out += value;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    for (float part : {value.x, value.y, value.z}) Write(out, part);
  } else if constexpr (std::is_same_v<T, Color>) {
    for (float part : {value.r, value.g, value.b, value.a}) Write(out, part);
  } else if constexpr (json::Record<T>) {
    std::apply([&](auto... f) { (Write(out, value.*(f.member)), ...); }, T::Fields());
  } else {
    static_assert(json::IsVector<T>::value, "no packed form for this type");
    Write(out, static_cast<uint32_t>(value.size()));
    for (const auto& item : value) Write(out, item);
  }
}

// ---- reading -----------------------------------------------------------------------------------

// The bytes still to be read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  // The next `n` bytes; throws when fewer are left.
  std::string_view Take(size_t n);
  // A count of items of at least `itemBytes` bytes each: no more than the bytes left could hold, so
  // that a damaged count cannot ask for a huge allocation.
  size_t Count(size_t itemBytes);
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Out of line, so that each type's reader is one function however many fields use it (a smaller wasm).
template <class T>
[[gnu::noinline]] void Read(Reader& in, T& out) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    std::memcpy(&out, in.Take(sizeof out).data(), sizeof out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = in.Take(in.Count(1));
  } else if constexpr (std::is_same_v<T, Vector3>) {
    for (float* part : {&out.x, &out.y, &out.z}) Read(in, *part);
  } else if constexpr (std::is_same_v<T, Color>) {
    for (float* part : {&out.r, &out.g, &out.b, &out.a}) Read(in, *part);
  } else if constexpr (json::Record<T>) {
    std::apply([&](auto... f) { (Read(in, out.*(f.member)), ...); }, T::Fields());
  } else {
    static_assert(json::IsVector<T>::value, "no packed form for this type");
    out.resize(in.Count(1));
    for (auto& item : out) Read(in, item);
  }
}

}  // namespace kg::packed
