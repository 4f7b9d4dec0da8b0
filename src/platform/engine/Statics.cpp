#include "platform/engine/Statics.h"

#include <vector>

namespace kg::Statics {

namespace {
// Made on first use, so that registrations from any translation unit's static initialisation find it.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

OnReset::OnReset(void (*reset)()) { Resets().push_back(reset); }

void ResetAll() {
  for (auto reset : Resets()) reset();
}

size_t Count() { return Resets().size(); }

}  // namespace kg::Statics
