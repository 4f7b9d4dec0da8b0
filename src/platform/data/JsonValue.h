// A JSON value of our own: null, true/false, whole numbers, numbers, texts, lists and objects whose
// members keep the order they were added or read in. It is small (the browser build's download is
// what it saves) and reads and writes exactly as the common JSON libraries do: strict RFC 8259 input,
// compact or indented output, numbers in their shortest round-trip form. Its interface follows the
// names of nlohmann::ordered_json (is_object, get<T>, contains, dump, parse), which the code was
// written against, so that call sites read the same.
// Records are read and written member by member in platform/data/Json.h; this file knows nothing of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kg::json {

// A text that is not JSON, or a value asked for as what it is not.
struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Json {
 public:
  enum class Kind : uint8_t { null, boolean, integer, unsignedInteger, number, string, array, object, discarded };
  using Member = std::pair<std::string, Json>;
  using Members = std::vector<Member>;

  // Nesting deeper than this is refused when reading: deeper input is no content or record of ours,
  // and unbounded nesting would run the reader and the value's destruction out of stack.
  static constexpr int kMaxDepth = 256;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : kind_(Kind::boolean), bool_(b) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T v) {
    if constexpr (std::is_signed_v<T>)
      kind_ = Kind::integer, int_ = v;
    else if (static_cast<uint64_t>(v) <= static_cast<uint64_t>(INT64_MAX))
      kind_ = Kind::integer, int_ = static_cast<int64_t>(v);
    else
      kind_ = Kind::unsignedInteger, uint_ = v;
  }
  Json(double v) : kind_(Kind::number), number_(v) {}
  Json(float v) : Json(static_cast<double>(v)) {}
  Json(const char* s) : Json(std::string(s)) {}
  Json(std::string_view s) : Json(std::string(s)) {}
  Json(std::string s);
  template <class T>
  Json(const std::vector<T>& items) : Json(array()) {
    for (const T& item : items) push_back(Json(item));
  }
  // As in nlohmann's: a braced list of [text, value] pairs is an object, any other braced list a list.
  Json(std::initializer_list<Json> items);

  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(Json other) noexcept;
  ~Json();

  static Json array(std::initializer_list<Json> items = {});
  static Json object();

  // Reads a whole text (a UTF-8 byte order mark and surrounding white space are allowed). With
  // allowExceptions, a text that is not JSON throws JsonError; without, it gives a discarded value.
  // The callback parameter exists for the names' sake and must be null. Nesting deeper than
  // `maxDepth` (at most kMaxDepth) is refused as text that is not JSON. A name repeated in its object
  // keeps its first place and its last value; `repeated`, when given, gets the path of each repeat
  // ("units[1].slot").
  static Json parse(std::string_view text, std::nullptr_t callback = nullptr, bool allowExceptions = true,
                    int maxDepth = kMaxDepth, std::vector<std::string>* repeated = nullptr);
  static Json parse(std::istream& in);

  // Compact with indent < 0; else members and items one to a line, indented by `indent` spaces.
  std::string dump(int indent = -1) const;

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::null; }
  bool is_discarded() const { return kind_ == Kind::discarded; }
  bool is_boolean() const { return kind_ == Kind::boolean; }
  bool is_number_integer() const { return kind_ == Kind::integer || kind_ == Kind::unsignedInteger; }
  bool is_number_unsigned() const { return kind_ == Kind::unsignedInteger || (kind_ == Kind::integer && int_ >= 0); }
  bool is_number_float() const { return kind_ == Kind::number; }
  bool is_number() const { return is_number_integer() || is_number_float(); }
  bool is_string() const { return kind_ == Kind::string; }
  bool is_array() const { return kind_ == Kind::array; }
  bool is_object() const { return kind_ == Kind::object; }

  // The value as a C++ type: bool from true/false, numbers from any number (as a static_cast does),
  // std::string from a text. Anything else throws JsonError.
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      if (kind_ != Kind::boolean) Mismatch("a boolean");
      return bool_;
    } else if constexpr (std::is_arithmetic_v<T>) {
      switch (kind_) {
        case Kind::integer: return static_cast<T>(int_);
        case Kind::unsignedInteger: return static_cast<T>(uint_);
        case Kind::number: return static_cast<T>(number_);
        default: Mismatch("a number");
      }
    } else {
      static_assert(std::is_same_v<T, std::string>, "get<T>: bool, a number type or std::string");
      if (kind_ != Kind::string) Mismatch("a text");
      return *string_;
    }
  }
  const std::string& text() const;  // the text of a string value
  // As nlohmann's: a value converts to what get<T> gives (`std::string name = j["name"];`).
  template <class T>
  requires(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) operator T() const { return get<T>(); }
  // An object's member as T, or `fallback` when there is none.
  template <class T>
  T value(std::string_view key, const T& fallback) const {
    const Json* found = Find(key);
    return found ? found->get<T>() : fallback;
  }
  std::string value(std::string_view key, const char* fallback) const { return value(key, std::string(fallback)); }

  // Lists and objects: their number of items or members (0 for null, 1 for any other value).
  size_t size() const;
  bool empty() const { return size() == 0; }

  // Objects. The non-const [] adds a missing member (null turns into an object first); the const []
  // and at() throw JsonError for a missing one.
  bool contains(std::string_view key) const { return Find(key) != nullptr; }
  Json& operator[](std::string_view key);
  const Json& operator[](std::string_view key) const { return at(key); }
  Json& operator[](const char* key) { return (*this)[std::string_view(key)]; }
  const Json& operator[](const char* key) const { return at(std::string_view(key)); }
  const Json& at(std::string_view key) const;
  const Json* Find(std::string_view key) const;
  // The members in order, for `for (auto& [key, value] : j.items())`; empty for anything else.
  const Members& items() const;
  Members& items();
  // Sets every member of the object `other` here, in its order (null turns into an object first).
  void update(const Json& other);

  // Lists. The non-const [] of a null value or a list grows it to hold `index`.
  Json& operator[](size_t index);
  const Json& operator[](size_t index) const;
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, size_t>) Json& operator[](I index) {
    return (*this)[static_cast<size_t>(index)];
  }
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, size_t>) const Json& operator[](I index) const {
    return (*this)[static_cast<size_t>(index)];
  }
  const std::vector<Json>& list() const;  // the items of a list; empty for anything else
  // For `for (const Json& item : j)` over a list.
  std::vector<Json>::const_iterator begin() const { return list().begin(); }
  std::vector<Json>::const_iterator end() const { return list().end(); }
  void push_back(Json item);  // null turns into a list first

  friend bool operator==(const Json& a, const Json& b);
  // A value against a number or a text, as `report["frames"] == 21` (and not through the conversions).
  template <class T>
  requires(std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>) friend bool operator==(
      const Json& a, const T& b) {
    return a == Json(b);
  }

 private:
  static Json Discarded();
  [[noreturn]] void Mismatch(const char* expected) const;
  void Release() noexcept;

  Kind kind_ = Kind::null;
  union {
    int64_t int_ = 0;
    bool bool_;
    uint64_t uint_;
    double number_;
    std::string* string_;
    std::vector<Json>* array_;
    Members* object_;
  };
};

std::ostream& operator<<(std::ostream& out, const Json& j);

}  // namespace kg::json
