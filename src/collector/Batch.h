// The collector's wire format: a posted batch of analytics events read and checked against the six
// events the game sends and the context the device adds (docs/analytics.md). A batch is taken whole
// or refused whole; a refusal says why, as the HTTP status and a message naming the event and field.
// Knows nothing of HTTP or of the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace collector {

// One checked event, as it is stored.
struct Event {
  std::string event;
  std::string params;  // the parameters as compact JSON text, in the order the device sent them
  bool flush = false;
  std::string install;
  std::string session;
  std::int64_t seq = 0;
  std::int64_t utcMs = 0;
  double gameTime = 0;
  std::string version;
  std::string content;
  std::int64_t dropped = 0;  // events the device's queue dropped before this one; 0 when not sent
};

struct Refusal {
  int status = 0;       // 400 not a list of objects, 413 too large, 422 an event that breaks the schema
  std::string message;  // one line, for the answer and the log
  int index = -1;       // the event's place in the batch (422), else -1
  std::string event;    // its name, when it has a readable one
  std::string field;    // the field at fault (for example "params.try"), else empty
};

struct BatchLimits {
  std::size_t maxEvents = 1000;
};

struct Batch {
  std::vector<Event> events;
  std::optional<Refusal> refusal;  // set when the batch is refused; `events` is then empty
};

Batch ReadBatch(std::string_view body, const BatchLimits& limits);

}  // namespace collector
