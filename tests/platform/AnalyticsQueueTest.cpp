// The device's queue of waiting analytics events: numbering, the cap and its count of dropped events,
// batches that are passed by while they are out, and the text it is kept in.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/services/AnalyticsQueue.h"

namespace kg {
namespace {

json::Json Event(const std::string& name) {
  json::Json e = json::Json::object();
  e["event"] = name;
  return e;
}

// "seq:dropped" of each waiting event, in order (dropped 0 when it has none).
std::vector<std::string> Waiting(const AnalyticsQueue& queue) {
  std::vector<std::string> out;
  json::Json text = *json::Parse(queue.Text());
  for (const json::Json& e : text.at("events"))
    out.push_back(std::to_string(e.at("seq").get<long long>()) + ":" + std::to_string(e.value("dropped", 0LL)));
  return out;
}

TEST(AnalyticsQueue, NumbersEventsForGoodClearingIncluded) {
  AnalyticsQueue queue;
  for (const char* name : {"a", "b", "c"}) queue.Push(Event(name));
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"1:0", "2:0", "3:0"}));
  queue.Clear();
  queue.Push(Event("d"));
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"4:0"}));
  EXPECT_EQ(queue.NextSeq(), 5);
}

TEST(AnalyticsQueue, PastItsCapTheOldestGoAndTheNextCountsThem) {
  AnalyticsQueue queue(3);
  for (int i = 0; i < 6; ++i) queue.Push(Event("e"));
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"4:3", "5:0", "6:0"}));
  // The count travels on when the event that carries it goes too.
  queue.Push(Event("e"));
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"5:4", "6:0", "7:0"}));
}

TEST(AnalyticsQueue, ABatchOutIsNeitherDroppedNorCountedAndLeavesOnlyWhenDone) {
  AnalyticsQueue queue(3);
  for (int i = 0; i < 3; ++i) queue.Push(Event("e"));
  std::string batch = queue.BeginBatch(2);
  EXPECT_EQ(json::Parse(batch)->size(), 2u);
  EXPECT_EQ(queue.BeginBatch(2), "") << "one batch at a time";
  queue.Push(Event("e"));
  queue.Push(Event("e"));
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"1:0", "2:0", "5:2"}));
  queue.BatchFailed();
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"1:0", "2:0", "5:2"}));
  queue.BeginBatch(2);
  queue.BatchDone();
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"5:2"}));
}

TEST(AnalyticsQueue, ARefusedEventGoesAloneAndHandsOnWhatItReported) {
  AnalyticsQueue queue(2);
  for (int i = 0; i < 4; ++i) queue.Push(Event("e"));  // 3 carries the two dropped before it
  queue.BeginBatch(2);
  queue.BatchRefused(0);
  EXPECT_EQ(Waiting(queue), (std::vector<std::string>{"4:2"}));
  EXPECT_FALSE(queue.BeginBatch(5).empty()) << "the rest waits to be sent again";
}

TEST(AnalyticsQueue, ItsTextReadsBackAndDamageIsRefused) {
  AnalyticsQueue queue;
  queue.Push(Event("a"));
  queue.Push(Event("b"));
  queue.BeginBatch(1);  // what is out is kept in the text too: it may not have arrived
  AnalyticsQueue back = AnalyticsQueue::Read(queue.Text());
  EXPECT_EQ(back.Text(), queue.Text());
  EXPECT_EQ(back.NextSeq(), 3);
  queue.Push(Event("c"));
  EXPECT_EQ(Waiting(AnalyticsQueue::Read(queue.Text(), 2)), (std::vector<std::string>{"2:1", "3:0"}))
      << "the cap holds for what is read";

  for (const char* damaged : {"", "[]", "{\"events\":[]}", "{\"next_seq\":0,\"events\":[]}",
                              "{\"next_seq\":3,\"events\":{}}", "{\"next_seq\":3,\"events\":[{\"seq\":2},{\"seq\":1}]}",
                              "{\"next_seq\":3,\"events\":[{\"seq\":3}]}", "{\"next_seq\":3,\"events\":[7]}"})
    EXPECT_THROW(AnalyticsQueue::Read(damaged), std::runtime_error) << damaged;
}

}  // namespace
}  // namespace kg
