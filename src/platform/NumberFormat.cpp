/*
 * Turns doubles into display text: the formats share one rounding helper, and the grouped one then
 * inserts commas into its result.
 */
#include "platform/NumberFormat.h"

#include <cmath>

#include "platform/Format.h"

namespace kg::NumberFormat {

namespace {
// Rounds half away from zero, as money and damage readouts do, and never prints "-0".
std::string Fixed(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  // Negative zero equals 0, so this assignment drops its sign: -0.04 at one decimal becomes 0.0.
  if (rounded == 0) rounded = 0;
  return FixedText(rounded, decimals);
}
}  // namespace

std::string F0(double value) { return Fixed(value, 0); }
std::string F1(double value) { return Fixed(value, 1); }

std::string N1(double value) {
  std::string plain = Fixed(value, 1);
  size_t start = plain[0] == '-' ? 1 : 0;
  size_t digits = plain.find('.') - start;
  std::string out = plain.substr(0, start);
  for (size_t i = 0; i < digits; ++i) {
    // A comma goes in when a multiple of three digits remains: 1234567.8 has seven, so i = 1 and i
    // = 4 give 1,234,567.8.
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += plain[start + i];
  }
  return out + plain.substr(start + digits);
}

}  // namespace kg::NumberFormat
