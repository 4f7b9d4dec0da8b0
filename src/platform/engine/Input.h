// Input as game code sees it in a frame: keys that went down, and the primary pointer (pressed,
// released, held, position in screen pixels with the origin at the top left). Hosts queue events
// between frames; the engine turns them into this frame's state in the input step.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace kg {

enum class Key { A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Count };

class InputState {
 public:
  // Host side: events for the next frame.
  void QueueKey(Key key) { queuedKeys_.push_back(key); }
  void QueuePointerDown(Vector2 screen);
  void QueuePointerUp(Vector2 screen);
  void QueuePointerMove(Vector2 screen) { queuedPosition_ = screen; }

  // Engine side: makes the queued events this frame's state.
  void BeginFrame();

  bool KeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
  // Whether any key went down this frame: most frames have none, and then no key need be asked.
  bool AnyKeyDown() const { return anyKeyDown_; }
  bool PointerPressed() const { return pressed_; }
  bool PointerReleased() const { return released_; }
  bool PointerHeld() const { return held_; }
  Vector2 PointerPosition() const { return position_; }
  // Where this frame's press happened (the release may be elsewhere).
  Vector2 PressPosition() const { return pressPosition_; }
  // A widget took this frame's press; it is not cast into the world.
  void ConsumePointer() { consumed_ = true; }
  bool PointerConsumed() const { return consumed_; }

 private:
  std::vector<Key> queuedKeys_;
  bool queuedPress_ = false, queuedRelease_ = false;
  Vector2 queuedPressAt_, queuedPosition_;
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool anyKeyDown_ = false;
  bool pressed_ = false, released_ = false, held_ = false, consumed_ = false;
  Vector2 position_, pressPosition_;
};

namespace Input {
bool GetKeyDown(Key key);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool GetMouseButton(int button);
// Screen pixels, origin top left; z is 0.
Vector3 MousePosition();
}  // namespace Input

}  // namespace kg
