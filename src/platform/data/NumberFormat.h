// Number formats on screen: "F0" (whole number), "F1" (one decimal), "N1" (grouped thousands, one
// decimal), in the device's number format (here: "." for decimals and "," between thousands).
#pragma once

#include <string>

namespace kg::NumberFormat {

std::string F0(double value);
std::string F1(double value);
std::string N1(double value);
// A whole number in a few characters, rounded down so it never shows more than there is: 999, 1.2K,
// 12.3K, 123.4K, 1.2M, … 999.9T, then 1.2e15 up to the largest float (3.4e38).
std::string Compact(double value);

}  // namespace kg::NumberFormat
