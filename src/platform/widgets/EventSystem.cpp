/*
 * Registers itself as an engine module and turns pointer input into button clicks once per frame.
 * Queued taps go first, then a press is remembered, then a release is matched against it. That
 * order lets a press and release within one frame still click.
 */
#include "platform/widgets/EventSystem.h"

#include "platform/engine/Statics.h"

namespace kg {

Ref<EventSystem> EventSystem::current;
const Statics::OnResetInstance resetEventSystem{"EventSystem::current", EventSystem::current};

void EventSystem::Awake() {
  current = this;
  Engine::Current().AddModule(this);
  registered_ = true;
}

void EventSystem::OnDestroy() {
  if (registered_) Engine::Current().RemoveModule(this);
  registered_ = false;
}

void EventSystem::InputStep() {
  if (!IsActiveAndEnabled()) return;
  InputState& input = Engine::Current().input();
  std::vector<Ref<Button>> queued;
  // Emptied before any click runs: a handler that queues another tap adds it for the next frame
  // instead of growing the list being walked.
  queued.swap(queued_);
  for (auto& button : queued)
    if (button && Widgets::Reachable(button.Get())) {
      input.ConsumePointer();
      button->Click();
    }
  if (input.PointerPressed()) {
    Widgets::Hit hit = Widgets::HitTest(Canvas::ScreenToCanvas(input.PressPosition()));
    pressed_ = hit.button;
    pressTaken_ = hit.taken;
    if (hit.taken) input.ConsumePointer();
  }
  if (input.PointerReleased()) {
    if (pressTaken_) input.ConsumePointer();
    if (Button* button = pressed_.Get()) {
      Widgets::Hit up = Widgets::HitTest(Canvas::ScreenToCanvas(input.PointerPosition()));
      if (up.button == button && button->IsClickable()) button->Click();
    }
    pressed_ = nullptr;
    pressTaken_ = false;
  }
}

}  // namespace kg
