// The event system: delivers taps to widgets in the frame's input step (step 1). A press on a widget
// marks the pointer as consumed so that taps into the world ignore it; a press and release on the same
// interactable button (in one frame or over several) clicks it. Hosts and tools can also queue a tap on
// a given button for the next frame (the runner's `click`, the bot), which reaches it only as a tap at
// its middle would then. One lives in every scene with widgets.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class EventSystem : public Behaviour, public EngineModule {
 public:
  static Ref<EventSystem> current;

  void Awake() override;
  void OnDestroy() override;
  void InputStep() override;
  // A tap on `button` in the next frame, if a tap at its middle reaches it then (Widgets::Reachable).
  void QueueClick(Button* button) { queued_.push_back(button); }

 private:
  Ref<Button> pressed_;
  bool pressTaken_ = false;
  std::vector<Ref<Button>> queued_;
  bool registered_ = false;
};

}  // namespace kg
