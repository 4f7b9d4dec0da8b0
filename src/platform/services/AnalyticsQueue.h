// The device's queue of analytics events that wait for the collector, as the native backend keeps it
// (the browser keeps the same queue in IndexedDB, web/analytics.js). The queue numbers each event as
// it takes it in (its "seq", increasing within the install, never reused: emptying the queue keeps the
// count), holds at most `capacity` events (past that the oldest waiting one goes, and the one after it
// carries the count of those dropped in its "dropped"), and hands out batches from the front. A batch
// being sent is passed by when events are dropped, so what the collector stores is never counted as
// dropped. The whole queue is one JSON text, so that it can be written to a file and read back.
// Not thread-safe: its owner locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/data/JsonValue.h"

namespace kg {

class AnalyticsQueue {
 public:
  // About 250 bytes an event: a full queue is half a megabyte, well within what the file reader takes.
  static constexpr size_t kCapacity = 2000;

  explicit AnalyticsQueue(size_t capacity = kCapacity) : capacity_(capacity < 2 ? 2 : capacity) {}

  // Numbers `event` (a JSON object) and appends it, dropping the oldest waiting events past the cap.
  void Push(json::Json event);
  // The first `most` events as a JSON list text, marked as being sent; empty when nothing waits or a
  // batch is out already.
  std::string BeginBatch(size_t most);
  // The batch has left for good (stored, or refused for what it holds): it is removed.
  void BatchDone();
  // The batch did not arrive: it waits at the front again.
  void BatchFailed();
  // The collector refused the batch for its event at `index` alone: that one is dropped (the next
  // carries what it reported), the others wait at the front again.
  void BatchRefused(size_t index);
  // Removes every event, the one being sent among them; numbering goes on where it was.
  void Clear();

  size_t Size() const { return events_.size(); }
  bool Empty() const { return events_.empty(); }
  int64_t NextSeq() const { return nextSeq_; }

  // {"next_seq": N, "events": [...]}: what Read takes back.
  std::string Text() const;
  // The queue written by Text; throws std::runtime_error saying what is wrong with a damaged text.
  // Events past the cap are dropped as Push drops them.
  static AnalyticsQueue Read(std::string_view text, size_t capacity = kCapacity);

 private:
  void DropOldest();
  // Removes the event at `index`; the next one reports `counted` and what this one reported.
  void Drop(size_t index, long long counted);
  size_t capacity_;
  std::deque<json::Json> events_;
  size_t sending_ = 0;  // events at the front that are out in a batch
  int64_t nextSeq_ = 1;
};

}  // namespace kg
