// The haptic feedback service: a medium pulse and a global on/off switch, on when the app starts.
// The service counts the pulses it gives (tests and reports read the count); the backend chosen at
// build time makes the device vibrate (the native one has no motor and does nothing).
#pragma once

namespace kg {

enum class HapticStrength { Light, Medium, Heavy };

class Haptics {
 public:
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // A medium pulse, only while the switch is on.
  void Medium();
  int PulseCount() const { return pulses_; }

 private:
  bool enabled_ = true;
  int pulses_ = 0;
};

namespace haptics_backend {
void Pulse(HapticStrength strength);
}

}  // namespace kg
