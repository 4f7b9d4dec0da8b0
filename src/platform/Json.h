// JSON for plain records: a record lists its public fields by name, in declaration order
// (`static constexpr auto Fields()`), and this file writes and reads it member by member.
// Reading never throws: members of the wrong type, unknown members and enum values out of range are
// reported as problems (with their path) and leave the field's default in place.
#pragma once

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Format.h"
#include "platform/JsonValue.h"
#include "platform/Math.h"

namespace kg::json {

// Pairs a member's name in JSON with a pointer to that member, so that generic code can reach it
// as value.*(f.member). The name is not copied and must outlive the field, as a string literal
// does.
template <class C, class M>
struct Field {
  const char* name;
  M C::*member;
};
// Lets the compiler work out both types, so that a record names only the text and the member.
template <class C, class M>
constexpr Field<C, M> F(const char* name, M C::*member) {
  return {name, member};
}

// Having a static Fields() is all that makes a type a record; nothing has to be registered.
template <class T>
concept Record = requires { T::Fields(); };

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// Enumerations name their values for readable content files: specialise with `names`.
template <class E>
struct EnumNames;
// An enumeration without an EnumNames specialisation simply fails this test, and is then read by
// number only.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
std::string_view NameOf(E value) {
  // The value is the index into the names, so the enumerators must count up from 0 without gaps. A
  // negative value becomes a huge index and gives "?".
  auto i = static_cast<size_t>(value);
  return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view("?");
}

struct Problems {
  std::vector<std::string> list;
  // A problem at the root has an empty path and is listed without a prefix; a nested one reads
  // like "waves[2].count: expected a whole number, found true".
  void Add(const std::string& path, const std::string& what) { list.push_back(path.empty() ? what : path + ": " + what); }
  bool Empty() const { return list.empty(); }
  std::string Joined() const;
};

// Shortest decimal that reads back as the same 32-bit float, as a JSON number.
inline Json FloatJson(float v) { return Json(std::strtod(ShortestText(v).c_str(), nullptr)); }

// ---- writing -----------------------------------------------------------------------------------

template <class T>
Json ToJson(const T& value);

template <class T>
Json ToJsonValue(const T& v) {
  // The order of the branches matters: bool is also an integral type, so it must be caught before
  // them. Enumerations are written as numbers even when they have names; Read takes both forms.
  if constexpr (std::is_same_v<T, bool>) return Json(v);
  else if constexpr (std::is_same_v<T, float>) return FloatJson(v);
  else if constexpr (std::is_enum_v<T>) return Json(static_cast<int>(v));
  else if constexpr (std::is_integral_v<T>) return Json(v);
  else if constexpr (std::is_same_v<T, std::string>) return Json(v);
  else if constexpr (IsShared<T>::value) return v ? ToJsonValue(*v) : Json(nullptr);
  else if constexpr (std::is_same_v<T, Vector3>) return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
  else if constexpr (std::is_same_v<T, Color>)
    return Json{{"r", FloatJson(v.r)}, {"g", FloatJson(v.g)}, {"b", FloatJson(v.b)}, {"a", FloatJson(v.a)}};
  else if constexpr (Record<T>) {
    Json out = Json::object();
    // Unpacks the tuple of fields and writes one member for each, in the order of Fields(),
    // calling this function again for nested values.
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
void Read(const Json& j, T& out, Problems& problems, const std::string& path);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Picks the branch by type at compile time and calls itself for nested values, extending the path
// on the way. A mismatch adds a problem and reading goes on, so one pass collects the problems of
// the whole document.
template <class T>
void Read(const Json& j, T& out, Problems& problems, const std::string& path) {
  auto wrong = [&](const char* expected) { problems.Add(path, std::string("expected ") + expected + ", found " + j.dump()); };
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
    else wrong("true or false");
  } else if constexpr (std::is_same_v<T, float>) {
    if (j.is_number()) out = static_cast<float>(j.get<double>());
    else wrong("a number");
  } else if constexpr (std::is_enum_v<T>) {
    // -1 stands for "no usable value": a wrong type, an unknown name and a negative number all end
    // up in the same report.
    int value = -1;
    if (j.is_number_integer()) value = j.get<int>();
    if constexpr (NamedEnum<T>) {
      if (j.is_string())
        for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
          if (EnumNames<T>::names[i] == j.get<std::string>()) value = static_cast<int>(i);
      // With three names, 0 to 2 are accepted and 3 is reported.
      if (value >= 0 && value < static_cast<int>(EnumNames<T>::names.size())) out = static_cast<T>(value);
      else wrong("one of the names or numbers of its kind");
    } else {
      // Without names the upper bound is unknown, so only negative numbers are refused here.
      if (value >= 0) out = static_cast<T>(value);
      else wrong("a whole number");
    }
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) out = j.get<T>();
    else wrong("a whole number");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>();
    else wrong("a text");
  } else if constexpr (IsShared<T>::value) {
    // A new object is made each time, so other holders of the old one see no change. The pointer
    // is set even when the reading below reports a problem.
    out = std::make_shared<typename T::element_type>();
    Read(j, *out, problems, path);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    if (!j.is_object()) return wrong("an object {x, y, z}");
    // A missing component keeps its present value and is not reported.
    if (j.contains("x")) Read(j["x"], out.x, problems, path + ".x");
    if (j.contains("y")) Read(j["y"], out.y, problems, path + ".y");
    if (j.contains("z")) Read(j["z"], out.z, problems, path + ".z");
  } else if constexpr (std::is_same_v<T, Color>) {
    if (!j.is_object()) return wrong("an object {r, g, b, a}");
    if (j.contains("r")) Read(j["r"], out.r, problems, path + ".r");
    if (j.contains("g")) Read(j["g"], out.g, problems, path + ".g");
    if (j.contains("b")) Read(j["b"], out.b, problems, path + ".b");
    if (j.contains("a")) Read(j["a"], out.a, problems, path + ".a");
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return wrong("an object");
    // Walks the members found in the JSON, not the record's fields: a field missing from the JSON
    // keeps its value silently, while a member without a field is noticed.
    for (const auto& member : j.items()) {
      const std::string& key = member.first;  // no structured binding: clang 14 lambdas cannot capture one
      const Json& value = member.second;
      bool known = false;
      // Compares the key with every field name; on a match it reads into that member. The void()
      // gives both sides of the choice the same type. Inside "hero", the key "hp" is read with the
      // path "hero.hp".
      std::apply(
          [&](auto... f) {
            ((key == f.name ? (known = true, Read(value, out.*(f.member), problems,
                                                  path.empty() ? std::string(f.name) : path + "." + f.name))
                            : void()),
             ...);
          },
          T::Fields());
      if (!known) problems.Add(path, "unknown member \"" + key + "\"");
    }
  } else {
    // Reached by any type no branch above takes, so an unsupported member stops the build instead
    // of being skipped at run time.
    static_assert(IsVector<T>::value, "no JSON reading for this type");
    if (!j.is_array()) return wrong("a list");
    // Collected aside and moved in at the end, so the list read replaces the default entries
    // rather than adding to them; when the JSON is no list, the defaults stay.
    T list;
    using Item = typename T::value_type;
    for (size_t i = 0; i < j.size(); ++i) {
      // Dropping moves later entries up: an object, 5 and another object give two items and a
      // problem at [1]. Plain values keep their places instead: for whole numbers, [1, "a", 3]
      // gives 1, 0, 3 and one problem.
      if constexpr (Record<Item> || IsShared<Item>::value) {
        if (!j[i].is_object()) {  // a stray value is dropped, not turned into a default entry
          problems.Add(Format("{}[{}]", path, i), "expected an object, found " + j[i].dump() + "; left out");
          continue;
        }
      }
      Item item{};
      Read(j[i], item, problems, Format("{}[{}]", path, i));
      list.push_back(std::move(item));
    }
    out = std::move(list);
  }
}

}  // namespace kg::json
