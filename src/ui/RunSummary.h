// RunSummary: what the run that was just lost did, on the fail popup from the moment it opens: why it
// ended (the heroes fell, or the game was left and the return counts as a loss), the waves it cleared,
// the best wave of any run so far and the diamonds it won. It reads the controller's last loss each
// time the popup becomes active.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class RunSummary : public Behaviour {
 public:
  static constexpr const char* kFell = "The heroes fell: coins, heroes and slots are lost";
  static constexpr const char* kLeft = "The run ended when you left the game: coins, heroes and slots are lost";

  Ref<Text> reason;
  Ref<Text> wavesCleared;
  Ref<Text> bestWave;
  Ref<Text> diamonds;

  void OnEnable() override;
};

}  // namespace kg
