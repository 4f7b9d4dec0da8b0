// Text from a pattern and values, for log lines, error messages and object names: each "{}" takes the
// next value, "{:.Nf}" the next number with N decimals ("{:.Ne}" in exponent form, d.ddde+XX), "{{"
// and "}}" stand for braces (the pattern
// language of fmt and std::format, in the part the game uses). Numbers are written in their shortest
// text that reads back as the same number (1, 0.1, 1e+20), as fmt writes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kg {

// One value for Format: a number, a truth value or a text (which must outlive the call).
class FormatArg {
 public:
  enum class Kind : uint8_t { integer, unsignedInteger, number, single, boolean, text };

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v) {
    if constexpr (std::is_signed_v<T>)
      kind_ = Kind::integer, int_ = v;
    else
      kind_ = Kind::unsignedInteger, uint_ = v;
  }
  FormatArg(bool v) : kind_(Kind::boolean), int_(v) {}
  FormatArg(double v) : kind_(Kind::number), number_(v) {}
  FormatArg(float v) : kind_(Kind::single), number_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::text), text_(v) {}
  FormatArg(const std::string& v) : FormatArg(std::string_view(v)) {}
  FormatArg(const char* v) : FormatArg(std::string_view(v)) {}

  // Appends the value as "{}" writes it, or with `decimals` decimals (numbers only) when that is >= 0,
  // in exponent form when `exponent`.
  void AppendTo(std::string& out, int decimals, bool exponent = false) const;

 private:
  Kind kind_;
  union {
    int64_t int_;
    uint64_t uint_;
    double number_;
  };
  std::string_view text_;
};

// Throws std::invalid_argument for a pattern that does not fit its values.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(pattern, list);
}

// The shortest decimal digits that read back as `value` (positive, finite, not 0), and the power of
// ten of the first: 0.015 is {"15", -2}. `single` reads back as a 32-bit float instead of a double.
struct ShortestDecimal {
  std::string digits;
  int exponent = 0;
};
ShortestDecimal Shortest(double value, bool single);

// "{}"'s text of a number: fixed notation from 1e-4 up to below 1e16, else d.ddde+XX.
std::string ShortestText(double value);
std::string ShortestText(float value);
// printf's "%.Nf", or "%.Ne" when `exponent`.
std::string FixedText(double value, int decimals, bool exponent = false);

}  // namespace kg
