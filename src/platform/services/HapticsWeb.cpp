// The browser haptics backend: the vibration API, where the browser has it. Browsers refuse to vibrate
// before the first tap on the page (and log a warning), so nothing is asked before then.
#include <emscripten/emscripten.h>

#include "platform/services/Haptics.h"

namespace {

// clang-format off
EM_JS(void, kg_vibrate, (int milliseconds), {
  var activation = navigator['userActivation'];
  if (!navigator['vibrate'] || (activation && !activation['hasBeenActive'])) return;
  try {
    navigator['vibrate'](milliseconds);
  } catch (e) {
  }
});
// clang-format on

}  // namespace

namespace kg::haptics_backend {

void Pulse(HapticStrength strength) {
  kg_vibrate(strength == HapticStrength::Light ? 15 : strength == HapticStrength::Medium ? 30 : 60);
}

}  // namespace kg::haptics_backend
