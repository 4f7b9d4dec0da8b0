// Plays the level scene's interface from a test as the runner does: a tap on a named button in the
// next frame, and reading what the screen shows.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/EventSystem.h"

namespace kg::test {

// Queues a tap on the active interactable button whose path ends with `name` and runs that frame.
// Returns false (the runner's exit code 3) when there is none.
inline bool Click(TestHost& host, const std::string& name) {
  Button* button = Widgets::FindClickable(name);
  if (!button || !EventSystem::current) return false;
  EventSystem::current->QueueClick(button);
  host.Tick();
  return true;
}

inline bool Showing(GameObject* o) { return o && o->ActiveInHierarchy(); }

}  // namespace kg::test
