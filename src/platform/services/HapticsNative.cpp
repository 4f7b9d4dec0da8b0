// The native haptics backend: desktops and headless runs have no vibration motor, so a pulse does
// nothing here (the service still counts it). The browser build links its own backend instead.
#include "platform/services/Haptics.h"

namespace kg::haptics_backend {

void Pulse(HapticStrength /*strength*/) {}

}  // namespace kg::haptics_backend
