/*
 * Turns the text of a posted batch into checked Event values or a single Refusal. ReadBatch checks
 * the outer shape first, then passes each object to ReadEvent, whose helpers throw a Fault at the
 * first problem they meet. ReadBatch catches it, adds the event's position and name, and returns a
 * refusal in place of the events already read. No state is kept between calls.
 */
#include "collector/Batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace collector {
namespace {

using Json = nlohmann::ordered_json;

// The six events and their parameters, all integers, exactly these keys.
struct EventSchema {
  std::string_view name;
  std::vector<std::string_view> params;
};
// A row lists the parameters an event must have, and no others are accepted, so a new event or
// parameter needs a change here before the collector takes it.
const std::array<EventSchema, 6> kEvents{{
    {"start_game", {}},
    {"start_wave", {"wave_index", "try"}},
    {"lose_wave", {"wave_index", "try"}},
    {"buy_unit", {"unit_level"}},
    {"merge", {"unit_level"}},
    {"replay_game", {"count"}},
}};

// These are the only keys an event may carry; ReadEvent requires each of them except "dropped".
constexpr std::array<std::string_view, 11> kFields{"event",  "params",    "flush",   "install", "session", "seq",
                                                   "utc_ms", "game_time", "version", "content", "dropped"};
constexpr std::size_t kIdLength = 32;
constexpr std::size_t kMaxVersion = 32;
constexpr std::size_t kMaxContentHash = 64;

// Thrown inside one event's check; turned into the batch's refusal with the event's place and name.
struct Fault {
  std::string field;
  std::string problem;
};

// An empty text passes, so callers check the length themselves.
bool IsHex(std::string_view s, bool lowercaseOnly) {
  return std::all_of(s.begin(), s.end(), [&](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (!lowercaseOnly && c >= 'A' && c <= 'F');
  });
}

// The result points into `object` and lives no longer than it. A key holding null counts as
// present and is left to the caller's type check.
const Json& Required(const Json& object, const std::string& key) {
  auto it = object.find(key);
  if (it == object.end()) throw Fault{key, "is missing"};
  return *it;
}

// Both bounds are inclusive. A number with a fraction part, even 3.0, is refused as not an
// integer.
std::int64_t Integer(const Json& value, const std::string& field, std::int64_t low, std::int64_t high) {
  std::int64_t n = 0;
  // The parser stores non-negative integers as unsigned, so parsed negatives come through this
  // branch, and the next one must rule out values above the signed maximum before casting.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    n = value.get<std::int64_t>();
  } else if (value.is_number_unsigned() &&
             value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    n = static_cast<std::int64_t>(value.get<std::uint64_t>());
  } else if (value.is_number_unsigned()) {
    throw Fault{field, "is out of range"};
  } else {
    throw Fault{field, "must be an integer"};
  }
  if (n < low || n > high) {
    throw Fault{field, "must lie in " + std::to_string(low) + " to " + std::to_string(high)};
  }
  return n;
}

std::string Text(const Json& value, const std::string& field) {
  if (!value.is_string()) throw Fault{field, "must be a text"};
  return value.get<std::string>();
}

// Uppercase is refused, so an id has just one accepted spelling and can be compared as plain text.
std::string Id(const Json& value, const std::string& field) {
  std::string id = Text(value, field);
  if (id.size() != kIdLength || !IsHex(id, true)) throw Fault{field, "must be 32 lowercase hex characters"};
  return id;
}

const EventSchema& Schema(const Json& object) {
  const Json& name = Required(object, "event");
  if (!name.is_string()) throw Fault{"event", "must be a text"};
  for (const EventSchema& schema : kEvents) {
    if (name.get_ref<const std::string&>() == schema.name) return schema;
  }
  throw Fault{"event", "is not a known event"};
}

// The first pass refuses unknown keys and the second requires each listed one as a 32-bit integer,
// so together they leave exactly the schema's set. An event without parameters must still send an
// empty object.
std::string Params(const Json& object, const EventSchema& schema) {
  const Json& params = Required(object, "params");
  if (!params.is_object()) throw Fault{"params", "must be an object"};
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (std::find(schema.params.begin(), schema.params.end(), it.key()) == schema.params.end()) {
      throw Fault{"params." + it.key(), "is not a parameter of this event"};
    }
  }
  for (std::string_view key : schema.params) {
    std::string field = "params." + std::string(key);
    auto it = params.find(std::string(key));
    if (it == params.end()) throw Fault{field, "is missing"};
    Integer(*it, field, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  }
  return params.dump();
}

// The order of checks decides which fault is reported: an unknown event name comes before a stray
// field, and a stray field before a bad value.
Event ReadEvent(const Json& object) {
  const EventSchema& schema = Schema(object);
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(kFields.begin(), kFields.end(), it.key()) == kFields.end()) {
      throw Fault{it.key(), "is not a field of an event"};
    }
  }
  Event e;
  e.event = std::string(schema.name);
  e.params = Params(object, schema);
  const Json& flush = Required(object, "flush");
  if (!flush.is_boolean()) throw Fault{"flush", "must be true or false"};
  e.flush = flush.get<bool>();
  e.install = Id(Required(object, "install"), "install");
  e.session = Id(Required(object, "session"), "session");
  e.seq = Integer(Required(object, "seq"), "seq", 1, std::numeric_limits<std::int64_t>::max());
  e.utcMs = Integer(Required(object, "utc_ms"), "utc_ms", 0, std::numeric_limits<std::int64_t>::max());
  const Json& gameTime = Required(object, "game_time");
  if (!gameTime.is_number()) throw Fault{"game_time", "must be a number"};
  e.gameTime = gameTime.get<double>();
  if (!std::isfinite(e.gameTime) || e.gameTime < 0) throw Fault{"game_time", "must be 0 or more"};
  e.version = Text(Required(object, "version"), "version");
  // Bytes of multi-byte characters fall outside this range whether char is signed or not, so the
  // size tested below is also the number of characters.
  bool printable = std::all_of(e.version.begin(), e.version.end(), [](char c) { return c >= ' ' && c <= '~'; });
  if (e.version.empty() || e.version.size() > kMaxVersion || !printable) {
    throw Fault{"version", "must be 1 to 32 printable ASCII characters"};
  }
  e.content = Text(Required(object, "content"), "content");
  // Either letter case is accepted here, unlike in the ids.
  if (e.content.empty() || e.content.size() > kMaxContentHash || !IsHex(e.content, false)) {
    throw Fault{"content", "must be 1 to 64 hex characters"};
  }
  // A missing field leaves the default 0, but one sent as null is refused as not an integer.
  if (auto it = object.find("dropped"); it != object.end()) {
    e.dropped = Integer(*it, "dropped", 0, std::numeric_limits<std::int64_t>::max());
  }
  return e;
}

// Names from the request go into the answer and the log: cut long ones short.
std::string Shorten(std::string s) {
  constexpr std::size_t kMax = 64;
  // The cut counts bytes and can split a multi-byte character; Quoted then writes U+FFFD for the
  // broken part.
  if (s.size() > kMax) s = s.substr(0, kMax) + "...";
  return s;
}

// A name in quotes as JSON writes it; bytes that are not UTF-8 become U+FFFD.
std::string Quoted(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

Batch Refuse(Refusal refusal) {
  Batch batch;
  batch.refusal = std::move(refusal);
  return batch;
}

}  // namespace

Batch ReadBatch(std::string_view body, const BatchLimits& limits) {
  // With exceptions turned off by the last argument, malformed text comes back as a discarded
  // value.
  Json list = Json::parse(body, nullptr, false);
  if (list.is_discarded()) return Refuse({400, "the body is not JSON"});
  if (!list.is_array()) return Refuse({400, "the body must be a JSON list of events"});
  // A batch of exactly maxEvents passes: with the default limit, 1000 events are taken and 1001
  // refused.
  if (list.size() > limits.maxEvents) {
    return Refuse({413, "the batch has " + std::to_string(list.size()) + " events; at most " +
                            std::to_string(limits.maxEvents) + " are taken at once"});
  }
  // A separate pass lets a malformed list win over a bad event: with a wrong field in event 0 and
  // a bare number at place 3, the answer is 400 for place 3. ReadEvent also relies on getting an
  // object.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_object()) {
      return Refuse({400, "event " + std::to_string(i) + " is not an object", static_cast<int>(i)});
    }
  }
  Batch batch;
  batch.events.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& object = list[i];
    try {
      batch.events.push_back(ReadEvent(object));
    } catch (const Fault& fault) {
      Refusal r{422, "", static_cast<int>(i), "", Shorten(fault.field)};
      // The name is read from the raw object, as ReadEvent may have failed before returning one;
      // an unknown name is therefore shown too. A merge at place 2 without its level gives: event
      // 2 ("merge"): "params.unit_level" is missing.
      auto name = object.find("event");
      if (name != object.end() && name->is_string()) r.event = Shorten(name->get<std::string>());
      r.message = "event " + std::to_string(i) + (r.event.empty() ? "" : " (" + Quoted(r.event) + ")") + ": " +
                  Quoted(r.field) + " " + fault.problem;
      return Refuse(std::move(r));
    }
  }
  return batch;
}

}  // namespace collector
