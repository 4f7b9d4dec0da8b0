/*
 * Writes numbers as text and fills patterns with values. FormatList walks the pattern and hands
 * each field's value to FormatArg::AppendTo, which writes plain floating-point fields through
 * ShortestText and fields with decimals through FixedText. Behind ShortestText, GeneralText deals
 * with sign, zero, NaN and infinity itself, so that it passes Shortest only positive finite
 * values, and then lays out the digits it gets back. A pattern or value that is refused throws
 * std::invalid_argument.
 */
#include "platform/data/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kg {

ShortestDecimal Shortest(double value, bool single) {
  // A whole number below 2^24 for a float, 2^53 for a double: the type holds every whole number up to
  // there, so the number's own digits are the shortest that read back (shorter digits make another
  // whole number, at least 1 away).
  if (value < (single ? 0x1p24 : 0x1p53) && value == std::floor(value)) {
    ShortestDecimal out{std::to_string(static_cast<uint64_t>(value))};
    // Counted before the zeros go: 1500 has exponent 3 and is left with the digits "15".
    out.exponent = static_cast<int>(out.digits.size()) - 1;
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
  }
  char text[40];
  // The first precision whose correctly rounded digits read back as the value gives the shortest
  // digits, and the closest of that length.
  for (int precision = 1;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    // A float is read back with strtof, so 0.1f stops at one digit although its double value is
    // about 0.10000000149.
    bool same = single ? std::strtof(text, nullptr) == static_cast<float>(value) : std::strtod(text, nullptr) == value;
    // 17 significant digits identify any double, so the loop ends there at the latest.
    if (same || precision == 17) break;
  }
  ShortestDecimal out;
  const char* at = text;
  // Takes the digits and leaves out the point: "1.5e-02" gives "15" and exponent -2.
  for (; *at != 'e'; ++at)
    if (*at >= '0' && *at <= '9') out.digits += *at;
  out.exponent = std::atoi(at + 1);
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

namespace {

std::string Exponent(int e) {
  std::string out = e < 0 ? "e-" : "e+";
  if (e < 0) e = -e;
  if (e < 10) out += '0';
  return out + std::to_string(e);
}

std::string GeneralText(double value, bool single) {
  if (std::isnan(value)) return "nan";
  // signbit rather than a comparison with 0, so that negative zero keeps its sign.
  std::string out = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (std::isinf(value)) return out + "inf";
  if (value == 0) return out + "0";
  ShortestDecimal d = Shortest(value, single);
  // `point` is the number of digits before the decimal point. For 0.015 it is -1, which puts one
  // zero after "0."; for 1500, digits "15", it is 4 and two zeros follow; for 12.5 it is 2 and
  // splits "125".
  const int k = static_cast<int>(d.digits.size()), point = d.exponent + 1;
  if (d.exponent < -4 || d.exponent >= 16) {
    out += d.digits[0];
    if (k > 1) out.append(".").append(d.digits, 1);
    return out + Exponent(d.exponent);
  }
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    return out += d.digits;
  }
  if (point >= k) return out.append(d.digits).append(static_cast<size_t>(point - k), '0');
  return out.append(d.digits, 0, static_cast<size_t>(point)).append(".").append(d.digits, static_cast<size_t>(point));
}

}  // namespace

std::string ShortestText(double value) { return GeneralText(value, false); }
std::string ShortestText(float value) { return GeneralText(value, true); }

std::string FixedText(double value, int decimals, bool exponent) {
  // A whole number below 2^63 with no decimals reads as its integer's digits ("-0" too, as printf
  // writes it): written without printf's decimal conversion, since the coin counters ask on every change.
  if (!exponent && decimals == 0 && std::fabs(value) < 0x1p63 && value == std::floor(value))
    return (std::signbit(value) ? "-" : "") + std::to_string(static_cast<uint64_t>(std::fabs(value)));
  char text[400];
  std::snprintf(text, sizeof text, exponent ? "%.*e" : "%.*f", decimals, value);
  return text;
}

void FormatArg::AppendTo(std::string& out, int decimals, bool exponent) const {
  if (decimals >= 0) {
    switch (kind_) {
      case Kind::integer: out += FixedText(static_cast<double>(int_), decimals, exponent); return;
      case Kind::unsignedInteger: out += FixedText(static_cast<double>(uint_), decimals, exponent); return;
      case Kind::number:
      case Kind::single: out += FixedText(number_, decimals, exponent); return;
      default: throw std::invalid_argument("format: \"{:.Nf}\" and \"{:.Ne}\" take a number");
    }
  }
  switch (kind_) {
    case Kind::integer: out += std::to_string(int_); break;
    case Kind::unsignedInteger: out += std::to_string(uint_); break;
    case Kind::number: out += ShortestText(number_); break;
    // The float was widened to double when stored; casting back gives the same float and selects
    // the overload with its shorter text.
    case Kind::single: out += ShortestText(static_cast<float>(number_)); break;
    case Kind::boolean: out += int_ ? "true" : "false"; break;
    case Kind::text: out += text_; break;
  }
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16 * args.size());
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Doubled braces go first, so a brace that reaches the tests below has no twin after it.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '}') throw std::invalid_argument("format: a lone \"}\" in \"" + std::string(pattern) + "\"");
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos)
      throw std::invalid_argument("format: an unclosed \"{\" in \"" + std::string(pattern) + "\"");
    std::string_view field = pattern.substr(i + 1, close - i - 1);
    int decimals = -1;
    bool exponent = field.size() >= 4 && field.back() == 'e';
    // Four characters are the least, as in ":.2f", so a field without a digit is refused.
    if (field.size() >= 4 && field.substr(0, 2) == ":." && (field.back() == 'f' || exponent)) {
      decimals = 0;
      for (char d : field.substr(2, field.size() - 3)) {
        // Testing the old value before adding a digit keeps `decimals` at 1009 or less, far from
        // overflow.
        if (d < '0' || d > '9' || decimals > 100)
          throw std::invalid_argument("format: bad \"{" + std::string(field) + "}\"");
        decimals = decimals * 10 + (d - '0');
      }
    } else if (!field.empty()) {
      throw std::invalid_argument("format: \"{" + std::string(field) + "}\" is not \"{}\", \"{:.Nf}\" or \"{:.Ne}\"");
    }
    if (next >= args.size())
      throw std::invalid_argument("format: more \"{}\" than values in \"" + std::string(pattern) + "\"");
    args[next++].AppendTo(out, decimals, exponent);
    // Continues after the closing brace, as the loop adds 1.
    i = close;
  }
  return out;
}

}  // namespace kg
