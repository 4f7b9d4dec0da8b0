#include "platform/data/NumberFormat.h"

#include <cmath>
#include <cstdint>

#include "platform/data/Format.h"

namespace kg::NumberFormat {

namespace {
// A count of units (decimals 0) or tenths (decimals 1) as "%.0f" or "%.1f" writes count / 10^decimals.
std::string CountText(int64_t count, int decimals) {
  uint64_t magnitude = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  std::string out = count < 0 ? "-" : "";
  if (decimals == 0) return out += std::to_string(magnitude);
  out += std::to_string(magnitude / 10);
  out += '.';
  return out += static_cast<char>('0' + magnitude % 10);
}

// Rounds half away from zero, as money and damage readouts do, and never prints "-0". Any double
// formats: infinities and NaN, which the game keeps out of its numbers, print as "inf", "-inf", "nan".
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  // Past 2^52 a double holds no fraction to round, and scaling could overflow.
  if (std::fabs(value) >= 0x1p52) return FixedText(value, decimals);
  double scale = std::pow(10.0, decimals);
  double count = std::round(value * scale);  // of units or of 10^-decimals
  // Below 10^15 units or tenths, printf would write the count's own digits (the double nearest a
  // count of tenths is within 1/128 of it there): they are written from the integer instead, without
  // printf's decimal conversion, since every hit's floating number asks for one.
  if (decimals <= 1 && std::fabs(count) < 1e15) return CountText(static_cast<int64_t>(count), decimals);
  double rounded = count / scale;
  return FixedText(rounded == 0 ? 0 : rounded, decimals);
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

std::string Compact(double value) {
  if (!std::isfinite(value)) return F0(value);
  std::string sign = value < 0 ? "-" : "";
  double whole = std::floor(std::abs(value));
  if (whole < 1000) return sign + Format("{:.0f}", whole);
  auto tidy = [](std::string number) {  // 12.0 reads 12
    if (number.ends_with(".0")) number.resize(number.size() - 2);
    return number;
  };
  if (whole < 1e15) {
    // Whole tenths of the unit, in integers, so that no rounding shows a digit more than there is.
    static constexpr const char* kUnits[] = {"K", "M", "B", "T"};
    auto n = static_cast<long long>(whole);
    long long unit = 1000;
    int k = 0;
    while (k < 3 && n >= unit * 1000) unit *= 1000, ++k;
    long long tenths = n / (unit / 10);
    return sign + tidy(Format("{}.{}", tenths / 10, tenths % 10)) + kUnits[k];
  }
  // Twelve decimals of the mantissa, then cut to one: rounding at the twelfth never reaches the first.
  std::string e = Format("{:.12e}", whole);
  return sign + tidy(e.substr(0, 3)) + "e" + std::to_string(std::stoi(e.substr(e.find('e') + 1)));
}

}  // namespace kg::NumberFormat
