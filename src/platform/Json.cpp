/*
 * Joins the collected problems into one text, separated by semicolons.
 */
#include "platform/Json.h"

namespace kg::json {

std::string Problems::Joined() const {
  std::string out;
  for (const auto& p : list) {
    if (!out.empty()) out += "; ";
    out += p;
  }
  return out;
}

}  // namespace kg::json
