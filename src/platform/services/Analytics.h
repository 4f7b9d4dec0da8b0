// The analytics entry of the publisher's services. The game sends named events with integer
// parameters; the engine's sink appends one JSON line per event to a file when one is open (the
// runner's --analytics), and, once the host starts forwarding, hands each event to the forwarder
// (AnalyticsForwarder.h), which sends it to a collector while the player shares stats. Sending never
// blocks and never fails the game.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/JsonValue.h"

namespace kg {

using AnalyticsParams = std::vector<std::pair<std::string, int>>;

class AnalyticsForwarder;
struct ForwardSettings;
class Preferences;
struct Clock;
class Log;

// The settings' SHARE STATS switch: 1 the events are forwarded, 0 or missing (a new player) not.
inline constexpr const char* kShareStatsPreference = "share_stats";

class AnalyticsSink {
 public:
  using Observer = std::function<void(const std::string& name, const AnalyticsParams& params)>;
  // The switch and the install id live in `preferences`.
  explicit AnalyticsSink(Preferences& preferences);
  ~AnalyticsSink();
  // Appends to `path` (created when missing); an empty path sends nowhere.
  void OpenFile(const std::string& path);
  // From now on events are forwarded too, while the player shares stats (see AnalyticsForwarder).
  void Forward(const ForwardSettings& settings, const Clock& clock, Log& log);
  bool Forwarding() const { return forwarder_ != nullptr; }
  void Send(const std::string& name, const AnalyticsParams& params, bool flush);
  // Tools such as the runner's report watch the events without changing them.
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // The SHARE STATS switch, saved in the preferences at once. Off empties the queue of waiting events.
  bool Sharing() const;
  void SetSharing(bool on);
  // The app leaves the foreground: what waits is sent now.
  void Flush();
  // The app ends: forwarding stops, with a last, short try at what waits.
  void Close();

  // {"event": NAME, "params": {...}, "flush": BOOL}: a line of the file, and what the forwarder adds to.
  static json::Json Record(const std::string& name, const AnalyticsParams& params, bool flush);
  static std::string Line(const std::string& name, const AnalyticsParams& params, bool flush);

 private:
  Preferences& preferences_;
  std::FILE* file_ = nullptr;
  std::string path_;
  Observer observer_;
  std::unique_ptr<AnalyticsForwarder> forwarder_;
};

class AnalyticsManager {
 public:
  static void CustomEvent(const std::string& eventName, const AnalyticsParams& parameters = {},
                          bool bSendEventsBuffer = false);
};

}  // namespace kg
