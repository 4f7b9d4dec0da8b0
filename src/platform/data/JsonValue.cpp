// The JSON value (see JsonValue.h). Sections: the value, reading, writing.
#include "platform/data/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <iterator>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/detail/macro_unscope.hpp>
#include <ostream>
#include <unordered_map>

namespace kg::json {

// ---- The value -------------------------------------------------------------------------------------

Json::Json(std::string s) : kind_(Kind::string), string_(new std::string(std::move(s))) {}

Json::Json(std::initializer_list<Json> items) {
  bool pairs = true;
  for (const Json& item : items)
    pairs = pairs && item.is_array() && item.array_->size() == 2 && (*item.array_)[0].is_string();
  if (pairs && items.size() > 0) {
    *this = object();
    for (const Json& item : items) (*this)[*(*item.array_)[0].string_] = (*item.array_)[1];
  } else {
    *this = array();
    array_->assign(items.begin(), items.end());
  }
}

Json::Json(const Json& other) : kind_(other.kind_) {
  switch (kind_) {
    case Kind::string: string_ = new std::string(*other.string_); break;
    case Kind::array: array_ = new std::vector<Json>(*other.array_); break;
    case Kind::object: object_ = new Members(*other.object_); break;
    default: uint_ = other.uint_;  // every other kind lives in the 8 bytes
  }
}

Json::Json(Json&& other) noexcept : kind_(other.kind_) {
  uint_ = other.uint_;
  other.kind_ = Kind::null;
}

Json& Json::operator=(Json other) noexcept {
  Release();
  kind_ = other.kind_;
  uint_ = other.uint_;
  other.kind_ = Kind::null;
  return *this;
}

Json::~Json() { Release(); }

void Json::Release() noexcept {
  switch (kind_) {
    case Kind::string: delete string_; break;
    case Kind::array: delete array_; break;
    case Kind::object: delete object_; break;
    default: break;
  }
  kind_ = Kind::null;
}

Json Json::array(std::initializer_list<Json> items) {
  Json j;
  j.kind_ = Kind::array;
  j.array_ = new std::vector<Json>(items);
  return j;
}

Json Json::object() {
  Json j;
  j.kind_ = Kind::object;
  j.object_ = new Members();
  return j;
}

Json Json::Discarded() {
  Json j;
  j.kind_ = Kind::discarded;
  return j;
}

void Json::Mismatch(const char* expected) const {
  throw JsonError(std::string("expected ") + expected + ", found " + dump());
}

const std::string& Json::text() const {
  if (kind_ != Kind::string) Mismatch("a text");
  return *string_;
}

size_t Json::size() const {
  switch (kind_) {
    case Kind::null: return 0;
    case Kind::array: return array_->size();
    case Kind::object: return object_->size();
    default: return 1;
  }
}

const Json* Json::Find(std::string_view key) const {
  if (kind_ != Kind::object) return nullptr;
  for (const Member& m : *object_)
    if (m.first == key) return &m.second;
  return nullptr;
}

Json& Json::operator[](std::string_view key) {
  if (kind_ == Kind::null) *this = object();
  if (kind_ != Kind::object) Mismatch("an object");
  if (const Json* found = Find(key)) return const_cast<Json&>(*found);
  object_->emplace_back(std::string(key), Json());
  return object_->back().second;
}

const Json& Json::at(std::string_view key) const {
  if (kind_ != Kind::object) Mismatch("an object");
  const Json* found = Find(key);
  if (!found) throw JsonError("no member \"" + std::string(key) + "\"");
  return *found;
}

const Json::Members& Json::items() const {
  static const Members none;
  return kind_ == Kind::object ? *object_ : none;
}

Json::Members& Json::items() {
  if (kind_ != Kind::object) Mismatch("an object");
  return *object_;
}

void Json::update(const Json& other) {
  if (!other.is_object()) other.Mismatch("an object");
  for (const Member& m : *other.object_) (*this)[m.first] = m.second;
}

Json& Json::operator[](size_t index) {
  if (kind_ == Kind::null) *this = array();
  if (kind_ != Kind::array) Mismatch("a list");
  if (index >= array_->size()) array_->resize(index + 1);
  return (*array_)[index];
}

const Json& Json::operator[](size_t index) const {
  if (kind_ != Kind::array) Mismatch("a list");
  if (index >= array_->size())
    throw JsonError("no item " + std::to_string(index) + " in a list of " + std::to_string(array_->size()));
  return (*array_)[index];
}

const std::vector<Json>& Json::list() const {
  static const std::vector<Json> none;
  return kind_ == Kind::array ? *array_ : none;
}

void Json::push_back(Json item) {
  if (kind_ == Kind::null) *this = array();
  if (kind_ != Kind::array) Mismatch("a list");
  array_->push_back(std::move(item));
}

bool operator==(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number() && (a.is_number_float() || b.is_number_float()))
    return a.get<double>() == b.get<double>();
  if (a.is_number_integer() && b.is_number_integer())
    return a.kind_ == b.kind_ ? a.uint_ == b.uint_ : false;  // an unsigned one is above every signed one
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Json::Kind::boolean: return a.bool_ == b.bool_;
    case Json::Kind::string: return *a.string_ == *b.string_;
    case Json::Kind::array: return *a.array_ == *b.array_;
    case Json::Kind::object: return *a.object_ == *b.object_;
    default: return true;
  }
}

// ---- Reading ---------------------------------------------------------------------------------------

namespace {

// The length of the valid UTF-8 sequence at `at` of `s` (overlong forms and surrogates are not), or 0.
size_t Utf8Length(std::string_view s, size_t at) {
  auto byte = [&](size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u; };
  auto tail = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  unsigned c = byte(0), c1 = byte(1);
  if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF)
    return (c == 0xE0 ? c1 >= 0xA0 : c == 0xED ? c1 < 0xA0 : true) && tail(1) && tail(2) ? 3 : 0;
  if (c >= 0xF0 && c <= 0xF4)
    return (c == 0xF0 ? c1 >= 0x90 : c == 0xF4 ? c1 < 0x90 : true) && tail(1) && tail(2) && tail(3) ? 4 : 0;
  return 0;
}

class Reader {
 public:
  Reader(std::string_view text, int maxDepth, std::vector<std::string>* repeated)
      : text_(text), maxDepth_(std::min(maxDepth, Json::kMaxDepth)), repeated_(repeated) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
  }

  // The whole text as one value; false with `error` set when it is not JSON.
  bool ReadAll(Json& out) {
    SkipSpace();
    if (!Value(out, 0, nullptr)) return false;
    SkipSpace();
    return at_ == text_.size() || Fail("text after the value");
  }

  std::string error;

 private:
  bool Fail(const char* what) {
    if (error.empty()) error = std::string(what) + " at byte " + std::to_string(at_);
    return false;
  }
  bool More() const { return at_ < text_.size(); }
  char Peek() const { return More() ? text_[at_] : '\0'; }
  void SkipSpace() {
    while (More() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("an unknown word");
    at_ += word.size();
    return true;
  }

  // Where a value lies, as a chain on the reader's stack, written out only for a repeated name: a
  // member's name (held by its object, which does not change while the member is read) or an item's
  // index.
  struct Where {
    const Where* parent;
    const std::string* name;
    size_t index;
    std::string Text() const {
      std::string out = parent ? parent->Text() : "";
      if (!name) return out + "[" + std::to_string(index) + "]";
      return out + (out.empty() ? "" : ".") + *name;
    }
  };

  bool Value(Json& out, int depth, const Where* where) {
    switch (Peek()) {
      case '{': return Object(out, depth + 1, where);
      case '[': return List(out, depth + 1, where);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't': out = true; return Word("true");
      case 'f': out = false; return Word("false");
      case 'n': out = nullptr; return Word("null");
      default: return Number(out);
    }
  }

  bool Object(Json& out, int depth, const Where* where) {
    if (depth > maxDepth_) return Fail("nesting deeper than the reader allows");
    ++at_;
    out = Json::object();
    Json::Members& members = out.items();
    members.reserve(8);  // most objects have a few members: fewer moves while they grow
    // The names read so far, looked up one by one while there are few and through a hash index past
    // that, so that reading an object of many names takes time in proportion to its size.
    constexpr size_t kIndexFrom = 16;
    std::unordered_map<std::string, size_t> index;
    constexpr size_t kNone = SIZE_MAX;
    auto find = [&](const std::string& key) {
      if (members.size() < kIndexFrom) {
        for (size_t i = 0; i < members.size(); ++i)
          if (members[i].first == key) return i;
        return kNone;
      }
      if (index.empty())
        for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
      auto it = index.find(key);
      return it == index.end() ? kNone : it->second;
    };
    SkipSpace();
    if (Peek() == '}') return ++at_, true;
    for (;;) {
      SkipSpace();
      std::string key;
      if (Peek() != '"') return Fail("expected a member name");
      if (!String(key)) return false;
      SkipSpace();
      if (Peek() != ':') return Fail("expected ':'");
      ++at_;
      SkipSpace();
      // A repeated name keeps its first place and its last value, as the common libraries do.
      size_t slot = find(key);
      if (slot != kNone && repeated_) repeated_->push_back(Where{where, &key, 0}.Text());
      if (slot == kNone) {
        slot = members.size();
        if (!index.empty()) index.emplace(key, slot);
        members.emplace_back(std::move(key), Json());
      }
      const Where member{where, &members[slot].first, 0};
      if (!Value(members[slot].second, depth, &member)) return false;
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == '}') return ++at_, true;
      return Fail("expected ',' or '}'");
    }
  }

  bool List(Json& out, int depth, const Where* where) {
    if (depth > maxDepth_) return Fail("nesting deeper than the reader allows");
    ++at_;
    out = Json::array();
    SkipSpace();
    if (Peek() == ']') return ++at_, true;
    for (;;) {
      SkipSpace();
      Json item;
      const Where at{where, nullptr, out.list().size()};
      if (!Value(item, depth, &at)) return false;
      out.push_back(std::move(item));
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == ']') return ++at_, true;
      return Fail("expected ',' or ']'");
    }
  }

  bool Hex4(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      char c = Peek();
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return Fail("a bad \\u escape");
      out = out * 16 + static_cast<uint32_t>(d);
    }
    return true;
  }

  static void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // A character that stands for itself in a text: printable ASCII but the quote and the backslash.
  static bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      // Plain characters are taken a run at a time.
      size_t from = at_;
      while (More() && IsPlain(static_cast<unsigned char>(text_[at_]))) ++at_;
      out.append(text_, from, at_ - from);
      if (!More()) return Fail("an unclosed text");
      auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') return ++at_, true;
      if (c < 0x20) return Fail("a control character in a text");
      if (c >= 0x80) {
        size_t n = Utf8Length(text_, at_);
        if (n == 0) return Fail("a text that is not UTF-8");
        out.append(text_.substr(at_, n));
        at_ += n;
        continue;
      }
      ++at_;  // a backslash
      char e = Peek();
      ++at_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {  // a surrogate pair: the second half must follow
            uint32_t low = 0;
            if (text_.substr(at_, 2) != "\\u") return Fail("a lone surrogate");
            at_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail("a lone surrogate");
          }
          AppendUtf8(out, cp);
          break;
        }
        default: --at_; return Fail("a bad escape");
      }
    }
  }

  // Whole numbers that fit 64 bits, and numbers whose digits (as a whole number) are at most 2^53
  // with a power of ten of at most 22 either way, are read as the digits go by: both parts are exact
  // doubles, so the one multiplication or division that joins them is rounded correctly, as strtod
  // would round the text. strtod reads the rest.
  bool Number(Json& out) {
    size_t start = at_;
    uint64_t mantissa = 0;  // the digits before the exponent, while they fit
    bool fits = true;
    int ten = 0;  // the power of ten of the mantissa's last digit
    auto digits = [&](bool fraction) {
      size_t from = at_;
      for (; More() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
        auto digit = static_cast<uint64_t>(text_[at_] - '0');
        fits = fits && mantissa <= (UINT64_MAX - digit) / 10;
        mantissa = mantissa * 10 + digit;
        ten -= fraction;
      }
      return at_ - from;
    };
    bool negative = Peek() == '-';
    if (negative) ++at_;
    if (Peek() == '0')
      ++at_;
    else if (digits(false) == 0)
      return Fail(negative ? "a bad number" : "an unexpected character");
    bool whole = true;
    if (Peek() == '.') {
      ++at_, whole = false;
      if (digits(true) == 0) return Fail("a bad number");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_, whole = false;
      bool down = Peek() == '-';
      if (Peek() == '+' || Peek() == '-') ++at_;
      size_t from = at_;
      int exponent = 0;
      for (; More() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_)
        exponent = std::min(exponent * 10 + (text_[at_] - '0'), 1000);
      if (at_ == from) return Fail("a bad number");
      ten += down ? -exponent : exponent;
    }
    if (whole && fits && !negative) return out = Json(mantissa), true;
    if (whole && fits && mantissa <= uint64_t{1} << 63) return out = Json(static_cast<int64_t>(0 - mantissa)), true;
    if (fits && mantissa <= uint64_t{1} << 53 && ten >= -22 && ten <= 22) {
      double scale = 1;  // every power of ten up to 1e22 is exact, and so is each step to it
      for (int k = 0; k < std::abs(ten); ++k) scale *= 10;
      double value = static_cast<double>(mantissa);
      value = ten < 0 ? value / scale : value * scale;
      return out = Json(negative ? -value : value), true;
    }
    out = Json(std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr));
    return true;
  }

  std::string_view text_;
  int maxDepth_;
  std::vector<std::string>* repeated_;  // where names repeated in their object were found, if asked
  size_t at_ = 0;
};

}  // namespace

Json Json::parse(std::string_view text, std::nullptr_t, bool allowExceptions, int maxDepth,
                 std::vector<std::string>* repeated) {
  Reader reader(text, maxDepth, repeated);
  Json out;
  if (reader.ReadAll(out)) return out;
  if (allowExceptions) throw JsonError("not valid JSON: " + reader.error);
  return Discarded();
}

Json Json::parse(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse(text);
}

// ---- Writing ---------------------------------------------------------------------------------------

namespace {

// A number as nlohmann's writer gives it, by its own number writer (Grisu2: always with a point or an
// exponent, "1.0", "0.001", "1e-05", and now and then a digit more than the shortest), so that saves
// stay byte for byte what they were; null for what JSON cannot hold. That writer sits in one of the
// library's detail headers. The public ways cost more or write otherwise: the library's dump of a value
// adds 2.9 KB (gzip) to the browser download, and std::to_chars, missing from the browser build's
// libc++, breaks ties to even (750.0469360351562 for Grisu2's ...563) and is shorter where Grisu2 is
// not shortest, so close to 1 % of floats would be written with other digits than before.
void WriteNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char text[64];
  out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, v));
}

// Quotes and escapes a text; bytes that are not UTF-8 are written as U+FFFD.
void WriteString(std::string& out, std::string_view s) {
  static const char* kHex = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (size_t n = Utf8Length(s, i)) {
      out.append(s.substr(i, n));
      i += n - 1;
    } else {
      out += "\xEF\xBF\xBD";
    }
  }
  out += '"';
}

void Write(std::string& out, const Json& j, int indent, int level) {
  auto newline = [&](int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * depth), ' ');
  };
  switch (j.kind()) {
    case Json::Kind::null: out += "null"; break;
    case Json::Kind::discarded: out += "<discarded>"; break;
    case Json::Kind::boolean: out += j.get<bool>() ? "true" : "false"; break;
    case Json::Kind::integer: out += std::to_string(j.get<int64_t>()); break;
    case Json::Kind::unsignedInteger: out += std::to_string(j.get<uint64_t>()); break;
    case Json::Kind::number: WriteNumber(out, j.get<double>()); break;
    case Json::Kind::string: WriteString(out, j.text()); break;
    case Json::Kind::array: {
      const auto& items = j.list();
      if (items.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        newline(level + 1);
        Write(out, items[i], indent, level + 1);
      }
      newline(level);
      out += ']';
      break;
    }
    case Json::Kind::object: {
      const auto& members = j.items();
      if (members.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        newline(level + 1);
        WriteString(out, members[i].first);
        out += indent < 0 ? ":" : ": ";
        Write(out, members[i].second, indent, level + 1);
      }
      newline(level);
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string Json::dump(int indent) const {
  std::string out;
  Write(out, *this, indent, 0);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Json& j) { return out << j.dump(); }

}  // namespace kg::json
