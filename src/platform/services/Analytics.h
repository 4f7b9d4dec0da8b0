// The analytics entry of the publisher's services. The game sends named events with integer
// parameters; the engine's sink appends one JSON line per event to a file (native) or hands it to the
// page (web). Sending never blocks and never fails the game.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kg {

using AnalyticsParams = std::vector<std::pair<std::string, int>>;

class AnalyticsSink {
 public:
  using Observer = std::function<void(const std::string& name, const AnalyticsParams& params)>;
  // Appends to `path` (created when missing); an empty path sends nowhere.
  void OpenFile(const std::string& path);
  void Send(const std::string& name, const AnalyticsParams& params, bool flush);
  // Tools such as the runner's report watch the events without changing them.
  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  ~AnalyticsSink();

  static std::string Line(const std::string& name, const AnalyticsParams& params, bool flush);

 private:
  std::FILE* file_ = nullptr;
  Observer observer_;
};

// The platform's own listener: the browser build hands every event to the page; natively nothing.
namespace analytics_backend {
void Publish(const std::string& name, const AnalyticsParams& params, bool flush);
}

class AnalyticsManager {
 public:
  static void CustomEvent(const std::string& eventName, const AnalyticsParams& parameters = {},
                          bool bSendEventsBuffer = false);
};

}  // namespace kg
