// The test host itself: an error line no test looked at fails the test it came from.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/engine/Log.h"

namespace kg {
namespace {

using test::TestHost;

TEST(TestHost, AnErrorLineTheTestNeverReadFailsIt) {
  EXPECT_NONFATAL_FAILURE(
      {
        TestHost host;
        Debug::LogError("lost");
      },
      "unexpected error line: lost");
  EXPECT_NONFATAL_FAILURE(
      {
        TestHost host;
        Debug::LogError("read");
        EXPECT_EQ(host.Errors().size(), 1u);
        Debug::LogError("after the read");
      },
      "unexpected error line: after the read");
  {
    TestHost host;
    Debug::LogError("read");
    EXPECT_EQ(host.Errors().size(), 1u) << "read, so expected";
  }
  {
    TestHost host;
    host.AllowErrors();
    Debug::LogError("allowed");
  }
}

}  // namespace
}  // namespace kg
