/*
 * Holds the waiting events in order of their numbers, the first sending_ of them being out in a
 * batch. BeginBatch marks that front part, and BatchDone, BatchFailed or BatchRefused must settle
 * it before another batch can begin. An event dropped for room leaves a count on its successor, so
 * the collector can learn of the loss. Text and Read carry numbers and counts over a restart.
 */
#include "platform/services/AnalyticsQueue.h"

#include <limits>
#include <stdexcept>

#include "platform/data/Json.h"

namespace kg {

// Room is made only behind the batch, and the newest event always stays to carry the count. With
// capacity 3 and 3 events out, a fourth is therefore kept; with 2 out, the third is dropped.
void AnalyticsQueue::Push(json::Json event) {
  event["seq"] = nextSeq_++;
  events_.push_back(std::move(event));
  while (events_.size() > capacity_ && events_.size() - sending_ >= 2) DropOldest();
}

// The oldest event that is not out in a batch goes; the next one reports it with those it reported.
void AnalyticsQueue::DropOldest() { Drop(sending_, 1); }

void AnalyticsQueue::Drop(size_t index, long long counted) {
  auto gone = events_.begin() + static_cast<std::ptrdiff_t>(index);
  if (gone + 1 != events_.end()) {
    json::Json& next = *(gone + 1);
    // Counts add up along the queue: dropping for room an event that carries 2, before one that
    // carries 1, leaves 1 + 2 + 1 = 4 on the latter.
    long long dropped = counted + gone->value("dropped", 0LL) + next.value("dropped", 0LL);
    if (dropped > 0) next["dropped"] = dropped;
  }
  events_.erase(gone);
}

std::string AnalyticsQueue::BeginBatch(size_t most) {
  if (sending_ > 0 || events_.empty() || most == 0) return {};
  sending_ = std::min(most, events_.size());
  std::string text = "[";
  for (size_t i = 0; i < sending_; ++i) {
    if (i > 0) text += ',';
    text += events_[i].dump();
  }
  return text + "]";
}

void AnalyticsQueue::BatchDone() {
  // Events pushed meanwhile went to the back, so the front is still exactly what was sent.
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(sending_));
  sending_ = 0;
}

void AnalyticsQueue::BatchFailed() { sending_ = 0; }

void AnalyticsQueue::BatchRefused(size_t index) {
  if (index < sending_) Drop(index, 0);  // refused, not dropped for room: it reports only what it carried
  sending_ = 0;
}

// The numbering goes on from where it was, so no number is used twice.
void AnalyticsQueue::Clear() {
  events_.clear();
  sending_ = 0;
}

// The batch mark is not written: events still out when the text is made are read back as waiting.
std::string AnalyticsQueue::Text() const {
  std::string text = "{\"next_seq\":" + std::to_string(nextSeq_) + ",\"events\":[";
  for (size_t i = 0; i < events_.size(); ++i) {
    if (i > 0) text += ',';
    text += events_[i].dump();
  }
  return text + "]}";
}

AnalyticsQueue AnalyticsQueue::Read(std::string_view text, size_t capacity) {
  std::string why;
  auto parsed = json::Parse(text, &why);
  if (!parsed) throw std::runtime_error("not JSON (" + why + ")");
  constexpr long long kMost = std::numeric_limits<long long>::max() - 1;
  const json::Json* next = parsed->is_object() ? parsed->Find("next_seq") : nullptr;
  const json::Json* events = parsed->is_object() ? parsed->Find("events") : nullptr;
  auto nextSeq = next ? json::WholeIn(*next, 1, kMost) : std::nullopt;
  if (!nextSeq || !events || !events->is_array())
    throw std::runtime_error("not an object with \"next_seq\" (a whole number from 1) and a list \"events\"");
  AnalyticsQueue queue(capacity);
  long long last = 0;
  for (const json::Json& event : *events) {
    const json::Json* seq = event.is_object() ? event.Find("seq") : nullptr;
    // Numbers must rise but may have gaps, which drops leave: with next_seq 8, the numbers 3, 5, 7
    // pass, while 3, 3 or an 8 throws.
    auto number = seq ? json::WholeIn(*seq, last + 1, *nextSeq - 1) : std::nullopt;
    if (!number)
      throw std::runtime_error("event " + std::to_string(queue.events_.size()) +
                               " has no \"seq\" above the one before it and below \"next_seq\"");
    last = *number;
    queue.events_.push_back(event);
    while (queue.events_.size() > queue.capacity_) queue.DropOldest();
  }
  // Taken from the text, not from the last event, as later numbers may already have been sent and
  // removed.
  queue.nextSeq_ = *nextSeq;
  return queue;
}

}  // namespace kg
