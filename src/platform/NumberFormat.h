// Number formats on screen: "F0" (whole number), "F1" (one decimal), "N1" (grouped thousands, one
// decimal), in the device's number format (here: "." for decimals and "," between thousands).
#pragma once

#include <string>

namespace kg::NumberFormat {

std::string F0(double value);
std::string F1(double value);
std::string N1(double value);

}  // namespace kg::NumberFormat
