// The forwarder's context: a session lasts while events come less than 30 minutes apart, the install
// stays, and the game's own parameters and time reach the queue as sent. The collector here is away,
// so the events stay in the queue file, where the test reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestHost.h"
#include "platform/data/Json.h"
#include "platform/services/AnalyticsForwarder.h"

namespace kg {
namespace {

TEST(AnalyticsForwarder, ASessionEndsAfterHalfAnHourWithoutAnEvent) {
  test::TestHost host;
  host.AllowErrors();  // the collector is away
  Engine& engine = host.engine();
  std::filesystem::path queue = host.DataDir() / "queue.json";
  int64_t now = 1767225600000;
  constexpr int64_t kMinute = 60 * 1000;
  {
    AnalyticsForwarder forwarder({"http://127.0.0.1:9", queue, "1.4", "0123abcd"}, engine.preferences(), engine.clock(),
                                 engine.log(), [&now] { return now; });
    engine.clock().time = 12.3456;
    forwarder.Send("start_wave", {{"wave_index", 2}, {"try", 1}}, false);
    now += 29 * kMinute;
    forwarder.Send("merge", {{"unit_level", 1}}, false);
    now += 30 * kMinute;
    forwarder.Send("merge", {{"unit_level", 2}}, false);
  }  // closed: what waits is in the file
  std::stringstream text;
  text << std::ifstream(queue).rdbuf();
  json::Json events = json::Parse(text.str())->at("events");
  ASSERT_EQ(events.size(), 3u) << text.str();
  EXPECT_EQ(events[0]["session"], events[1]["session"]);
  EXPECT_NE(events[1]["session"], events[2]["session"]);
  for (const json::Json& e : events) EXPECT_EQ(e["install"], events[0]["install"]);
  EXPECT_EQ(events[0]["params"].dump(), R"({"wave_index":2,"try":1})");
  EXPECT_EQ(events[0]["game_time"], 12.346);
  EXPECT_EQ(events[2]["utc_ms"], 1767225600000 + 59 * kMinute);
  EXPECT_EQ(events[0]["version"], "1.4");
  EXPECT_EQ(events[0]["content"], "0123abcd");
  EXPECT_EQ(events[2]["seq"], 3);
}

}  // namespace
}  // namespace kg
