#include "platform/NumberFormat.h"

#include <cmath>

#include <fmt/format.h>

namespace kg::NumberFormat {

namespace {
// Rounds half away from zero, as money and damage readouts do, and never prints "-0". Any double
// formats: infinities and NaN, which the game keeps out of its numbers, print as "inf", "-inf", "nan".
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  double scale = std::pow(10.0, decimals);
  double scaled = value * scale;
  // Past 2^52 a double holds no fraction to round, and scaling could overflow.
  double rounded = std::fabs(value) < 0x1p52 ? std::round(scaled) / scale : value;
  if (rounded == 0) rounded = 0;
  return fmt::format("{:.{}f}", rounded, decimals);
}
}  // namespace

std::string F0(double value) { return Fixed(value, 0); }
std::string F1(double value) { return Fixed(value, 1); }

std::string N1(double value) {
  std::string plain = Fixed(value, 1);
  size_t point = plain.find('.');
  if (point == std::string::npos) return plain;  // not a number
  size_t start = plain[0] == '-' ? 1 : 0;
  size_t digits = point - start;
  std::string out = plain.substr(0, start);
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += plain[start + i];
  }
  return out + plain.substr(point);
}

}  // namespace kg::NumberFormat
