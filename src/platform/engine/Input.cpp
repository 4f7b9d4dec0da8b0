/*
 * Turns key and pointer events queued between frames into state that stands for one frame, then
 * lets game code ask for it through the current engine. An event queued after BeginFrame waits for
 * the next call.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace kg {

void InputState::QueuePointerDown(Vector2 screen) {
  queuedPress_ = true;
  queuedPressAt_ = screen;
  queuedPosition_ = screen;
}

void InputState::QueuePointerUp(Vector2 screen) {
  queuedRelease_ = true;
  queuedPosition_ = screen;
}

void InputState::BeginFrame() {
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  for (Key k : queuedKeys_) keysDown_[static_cast<int>(k)] = true;
  anyKeyDown_ = !queuedKeys_.empty();
  queuedKeys_.clear();
  pressed_ = queuedPress_;
  released_ = queuedRelease_;
  if (pressed_) pressPosition_ = queuedPressAt_;
  position_ = queuedPosition_;
  // The press is applied before the release, so a click that starts and ends between two frames
  // sets both flags yet leaves held_ false.
  if (pressed_) held_ = true;
  if (released_) held_ = false;
  queuedPress_ = queuedRelease_ = false;
  consumed_ = false;
}

namespace Input {
bool GetKeyDown(Key key) { return Engine::Current().input().KeyDown(key); }
bool GetMouseButtonDown(int button) { return button == 0 && Engine::Current().input().PointerPressed(); }
bool GetMouseButtonUp(int button) { return button == 0 && Engine::Current().input().PointerReleased(); }
bool GetMouseButton(int button) { return button == 0 && Engine::Current().input().PointerHeld(); }
Vector3 MousePosition() {
  Vector2 p = Engine::Current().input().PointerPosition();
  return {p.x, p.y, 0};
}
}  // namespace Input

}  // namespace kg
