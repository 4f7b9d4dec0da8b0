/*
 * Keeps one process-wide list of registrations, filled by the OnReset constructors and walked in
 * order by ResetAll, Names and Held.
 */
#include "platform/engine/Statics.h"

#include <utility>

namespace kg::Statics {

namespace {
struct Registration {
  // Just the pointer is kept, so the text must outlive the registration, as a string literal does.
  const char* name;
  std::function<void()> reset;
  std::function<bool()> isReset;
};
// Made on first use, so that registrations from any translation unit's static initialisation find it.
std::vector<Registration>& Registrations() {
  static std::vector<Registration> all;
  return all;
}
}  // namespace

OnReset::OnReset(const char* name, std::function<void()> reset, std::function<bool()> isReset) {
  Registrations().push_back({name, std::move(reset), std::move(isReset)});
}

void ResetAll() {
  for (const Registration& r : Registrations()) r.reset();
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const Registration& r : Registrations()) names.emplace_back(r.name);
  return names;
}

std::vector<std::string> Held() {
  std::vector<std::string> held;
  // Asks the state itself, so something filled again after a reset is reported too.
  for (const Registration& r : Registrations())
    if (!r.isReset()) held.emplace_back(r.name);
  return held;
}

}  // namespace kg::Statics
