// JSON for plain records: a record lists its public fields by name, in declaration order
// (`static constexpr auto Fields()`), and this file writes and reads it member by member.
// Reading never throws: members of the wrong type, unknown members, enum values out of range and
// numbers that do not fit their field are reported as problems (with their path) and leave the
// field's default in place. Writing never writes a number that is not finite.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/data/Format.h"
#include "platform/data/JsonValue.h"
#include "platform/engine/Math.h"

namespace kg::json {

template <class C, class M>
struct Field {
  const char* name;
  M C::*member;
};
template <class C, class M>
constexpr Field<C, M> F(const char* name, M C::*member) {
  return {name, member};
}

template <class T>
concept Record = requires {
  T::Fields();
};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// Enumerations name their values for readable content files: specialise with `names`.
template <class E>
struct EnumNames;
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::names;
};

template <NamedEnum E>
std::string_view NameOf(E value) {
  auto i = static_cast<size_t>(value);
  return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view("?");
}

// The reading entry for every JSON text the app reads (saves, preferences, content), whatever
// library backs it: the text as one whole JSON value, or nothing, with the reason in `why`, when it
// is not JSON or nests arrays and objects deeper than kMaxDepth. The reader stops at that depth, so
// no text can exhaust the stack of the reader or of the code that walks the value afterwards. A name
// repeated in its object keeps its last value; `repeated`, when given, gets where each repeat is.
inline constexpr int kMaxDepth = 64;
std::optional<Json> Parse(std::string_view text, std::string* why = nullptr,
                          std::vector<std::string>* repeated = nullptr);

// A value as it stands in the text, cut short for an error line.
std::string Excerpt(const Json& j);

// Where a value lies in the text being read ("upgrades[2].items[0].cost"), as a chain of parts on the
// reader's stack, so that the text is only written for a problem. The root is the path given to Read.
class Path {
 public:
  explicit Path(const char* root) : name_(root) {}
  Path(const Path& parent, const char* member) : parent_(&parent), name_(member) {}
  Path(const Path& parent, size_t index) : parent_(&parent), index_(index) {}
  std::string Text() const;

 private:
  const Path* parent_ = nullptr;
  const char* name_ = nullptr;  // the root's text, a member's name, or null for an item of a list
  size_t index_ = 0;
};

// What reading found wrong; past the first few, only counted, so that an error line stays short
// whatever the text holds.
struct Problems {
  static constexpr size_t kListed = 12;
  std::vector<std::string> list;
  size_t more = 0;
  void Add(const std::string& path, const std::string& what) {
    if (list.size() < kListed)
      list.push_back(path.empty() ? what : path + ": " + what);
    else
      ++more;
  }
  bool Empty() const { return list.empty(); }
  std::string Joined() const;
};

// Shortest decimal that reads back as the same 32-bit float, as a JSON number. JSON has no
// infinities and no NaN: the game keeps its numbers finite, and should one slip through it is
// written as the nearest finite float (0 for NaN) rather than as the null JSON would make of it.
inline Json FloatJson(float v) {
  if (std::isnan(v)) v = 0;
  v = std::fmax(-std::numeric_limits<float>::max(), std::fmin(v, std::numeric_limits<float>::max()));
  return Json(std::strtod(ShortestText(v).c_str(), nullptr));
}

// The whole number in `j` when it lies within [lo, hi]; nothing for any other value (a fraction,
// a number too large for 64 bits, or one outside the range).
inline std::optional<long long> WholeIn(const Json& j, long long lo, long long hi) {
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi) || (lo > 0 && u < static_cast<unsigned long long>(lo)))
      return std::nullopt;
    return static_cast<long long>(u);
  }
  if (!j.is_number_integer()) return std::nullopt;
  auto v = j.get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// ---- writing -----------------------------------------------------------------------------------

template <class T>
Json ToJson(const T& value);

template <class T>
Json ToJsonValue(const T& v) {
  if constexpr (std::is_same_v<T, bool>)
    return Json(v);
  else if constexpr (std::is_same_v<T, float>)
    return FloatJson(v);
  else if constexpr (std::is_enum_v<T>)
    return Json(static_cast<int>(v));
  else if constexpr (std::is_integral_v<T>)
    return Json(v);
  else if constexpr (std::is_same_v<T, std::string>)
    return Json(v);
  else if constexpr (IsShared<T>::value)
    return v ? ToJsonValue(*v) : Json(nullptr);
  else if constexpr (std::is_same_v<T, Vector3>)
    return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
  else if constexpr (std::is_same_v<T, Color>)
    return Json{{"r", FloatJson(v.r)}, {"g", FloatJson(v.g)}, {"b", FloatJson(v.b)}, {"a", FloatJson(v.a)}};
  else if constexpr (Record<T>) {
    Json out = Json::object();
    std::apply([&](auto... f) { ((out[f.name] = ToJsonValue(v.*(f.member))), ...); }, T::Fields());
    return out;
  } else {  // a list
    Json out = Json::array();
    for (const auto& item : v) out.push_back(ToJsonValue(item));
    return out;
  }
}

template <class T>
Json ToJson(const T& value) {
  return ToJsonValue(value);
}

// ---- reading -----------------------------------------------------------------------------------

template <class T>
void Read(const Json& j, T& out, Problems& problems, const Path& path);
// Reads `j` into `out`; problems name their place after `path` (empty for a whole text).
template <class T>
void Read(const Json& j, T& out, Problems& problems, const std::string& path) {
  Read(j, out, problems, Path(path.c_str()));
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A record's members are read through these, out of line, so that each record's field list stays a
// row of small calls: with every field's name test and path text inlined, the record readers were a
// tenth of the browser build's code.
bool IsNamed(const std::string& key, const char* name);
// The float parts of a vector or a colour, by name; any other member is unknown, as in a record.
void ReadParts(const Json& j, std::initializer_list<std::pair<const char*, float*>> parts, Problems& problems,
               const Path& path);
template <class M>
[[gnu::noinline]] void ReadMember(const Json& value, M& out, Problems& problems, const Path& path, const char* name) {
  Read(value, out, problems, Path(path, name));
}

template <class T>
void Read(const Json& j, T& out, Problems& problems, const Path& path) {
  auto wrong = [&](const char* expected) {
    problems.Add(path.Text(), std::string("expected ") + expected + ", found " + Excerpt(j));
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      wrong("true or false");
  } else if constexpr (std::is_same_v<T, float>) {
    if (!j.is_number()) return wrong("a number");
    // Below 0x1.ffffffp127 a double rounds to a finite float (the largest float is written 3.4028235e+38).
    double v = j.get<double>();
    if (std::fabs(v) < 0x1.ffffffp127)
      out = static_cast<float>(v);
    else
      wrong("a number that fits a 32-bit float");
  } else if constexpr (std::is_enum_v<T>) {
    int value = static_cast<int>(WholeIn(j, 0, std::numeric_limits<int>::max()).value_or(-1));
    if constexpr (NamedEnum<T>) {
      if (j.is_string())
        for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
          if (EnumNames<T>::names[i] == j.text()) value = static_cast<int>(i);
      if (value >= 0 && value < static_cast<int>(EnumNames<T>::names.size()))
        out = static_cast<T>(value);
      else
        wrong("one of the names or numbers of its kind");
    } else {
      if (value >= 0)
        out = static_cast<T>(value);
      else
        wrong("a whole number");
    }
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    constexpr auto hi = static_cast<long long>(std::min<unsigned long long>(
        Limits::max(), static_cast<unsigned long long>(std::numeric_limits<long long>::max())));
    if (!j.is_number_integer())
      wrong("a whole number");
    else if (auto v = WholeIn(j, static_cast<long long>(Limits::min()), hi))
      out = static_cast<T>(*v);
    else
      wrong(sizeof(T) == 4 ? "a whole number that fits 32 bits" : "a whole number that fits its field");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string())
      out = j.get<std::string>();
    else
      wrong("a text");
  } else if constexpr (IsShared<T>::value) {
    out = std::make_shared<typename T::element_type>();
    Read(j, *out, problems, path);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    if (!j.is_object()) return wrong("an object {x, y, z}");
    ReadParts(j, {{"x", &out.x}, {"y", &out.y}, {"z", &out.z}}, problems, path);
  } else if constexpr (std::is_same_v<T, Color>) {
    if (!j.is_object()) return wrong("an object {r, g, b, a}");
    ReadParts(j, {{"r", &out.r}, {"g", &out.g}, {"b", &out.b}, {"a", &out.a}}, problems, path);
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return wrong("an object");
    for (const auto& member : j.items()) {
      const std::string& key = member.first;  // no structured binding: clang 14 lambdas cannot capture one
      const Json& value = member.second;
      // The first field of that name (names are unique in a record).
      bool known = std::apply(
          [&](auto... f) {
            return ((IsNamed(key, f.name) && (ReadMember(value, out.*(f.member), problems, path, f.name), true)) ||
                    ...);
          },
          T::Fields());
      if (!known) problems.Add(path.Text(), "unknown member \"" + key + "\"");
    }
  } else {
    static_assert(IsVector<T>::value, "no JSON reading for this type");
    if (!j.is_array()) return wrong("a list");
    T list;
    using Item = typename T::value_type;
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (Record<Item> || IsShared<Item>::value) {
        if (!j[i].is_object()) {  // a stray value is dropped, not turned into a default entry
          problems.Add(Path(path, i).Text(), "expected an object, found " + Excerpt(j[i]) + "; left out");
          continue;
        }
      }
      Item item{};
      Read(j[i], item, problems, Path(path, i));
      list.push_back(std::move(item));
    }
    out = std::move(list);
  }
}

}  // namespace kg::json
