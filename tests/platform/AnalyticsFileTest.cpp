// The analytics sink's file of JSON lines: a file that stops taking the events (a full disk) is said
// once, and the game goes on.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/services/Analytics.h"

namespace kg {
namespace {

TEST(AnalyticsFile, AFileThatTakesNoMoreIsSaidOnceAndNothingStops) {
  test::TestHost host;
  host.engine().analytics().OpenFile("/dev/full");  // every write fails as on a full disk
  for (int i = 0; i < 3; ++i) AnalyticsManager::CustomEvent("start_game", {}, true);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("analytics: cannot write /dev/full"), std::string::npos) << host.Errors()[0];
  host.ClearLog();
}

}  // namespace
}  // namespace kg
