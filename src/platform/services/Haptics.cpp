/*
 * Counts each medium pulse and passes it on, unless switched off.
 */
#include "platform/services/Haptics.h"

namespace kg {

void Haptics::Medium() {
  if (!enabled_) return;
  ++pulses_;
  haptics_backend::Pulse(HapticStrength::Medium);
}

}  // namespace kg
