// The browser analytics backend: every event becomes a "keelguard-analytics" event on the window,
// whose detail is the event's JSON record ({"event", "params", "flush"}), for the host page to forward.
#include <emscripten/emscripten.h>

#include "platform/services/Analytics.h"

namespace {

// clang-format off
EM_JS(void, kg_analytics_event, (const char* line), {
  try {
    window.dispatchEvent(new CustomEvent('keelguard-analytics', {detail: JSON.parse(UTF8ToString(line))}));
  } catch (e) {
  }
});
// clang-format on

}  // namespace

namespace kg::analytics_backend {

void Publish(const std::string& name, const AnalyticsParams& params, bool flush) {
  kg_analytics_event(AnalyticsSink::Line(name, params, flush).c_str());
}

}  // namespace kg::analytics_backend
