// Events: listeners in the order added, with the event's arguments; a gone owner is skipped; a
// listener added or a clear made while the event is raised takes effect as it says.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Event.h"

namespace kg {
namespace {

TEST(Event, CallsLiveListenersInOrderWithTheArguments) {
  Event<int, const char*> event;
  std::string heard;
  Object first, second;
  auto gone = std::make_unique<Object>();
  event.AddListener(&first, [&](int n, const char* s) { heard += std::to_string(n) + s; });
  event.AddListener(gone.get(), [&](int, const char*) { heard += "gone"; });
  event.AddListener(&second, [&](int n, const char*) { heard += "|" + std::to_string(n * 2); });
  gone.reset();
  event.Invoke(4, "a");
  EXPECT_EQ(heard, "4a|8");
}

TEST(Event, ChangesMadeWhileRaisingTakeEffectAsPromised) {
  Event<> event;
  Object owner;
  int late = 0, after = 0;
  event.AddListener(&owner, [&] { event.AddListener(&owner, [&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0) << "added while raising: called from the next raise on";
  event.Invoke();
  EXPECT_EQ(late, 1);

  event.Clear();
  event.AddListener(&owner, [&] { event.Clear(); });
  event.AddListener(&owner, [&] { ++after; });
  event.Invoke();
  EXPECT_EQ(after, 0) << "a clear while raising skips the listeners not yet called";
  event.Invoke();
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace kg
