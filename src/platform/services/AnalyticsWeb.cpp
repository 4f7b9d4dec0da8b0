// The browser analytics outbox: the page's script (web/analytics.js) keeps the queue in IndexedDB and
// posts it to the collector, so the game only hands it each event as a "keelguard-analytics" event on
// the window, whose detail is the event with its context, and says "keelguard-analytics-clear" when
// the player stops sharing. The page sends by itself when it is hidden, and says nothing on the console
// unless asked (?log).
#include <emscripten/emscripten.h>

#include "platform/services/AnalyticsForwarder.h"

namespace {

// clang-format off
EM_JS(void, kg_analytics_event, (const char* name, const char* detail), {
  try {
    window.dispatchEvent(new CustomEvent(UTF8ToString(name), {detail: detail ? JSON.parse(UTF8ToString(detail)) : null}));
  } catch (e) {
  }
});
// clang-format on

}  // namespace

namespace kg {

struct AnalyticsOutbox::State {};

AnalyticsOutbox::AnalyticsOutbox(const ForwardSettings& /*settings*/) {}
AnalyticsOutbox::~AnalyticsOutbox() = default;

void AnalyticsOutbox::Add(json::Json event, bool /*flush*/) {
  kg_analytics_event("keelguard-analytics", event.dump().c_str());
}

void AnalyticsOutbox::Flush() {}
void AnalyticsOutbox::Clear() { kg_analytics_event("keelguard-analytics-clear", nullptr); }
void AnalyticsOutbox::Close() {}
std::vector<std::string> AnalyticsOutbox::TakeProblems() { return {}; }

}  // namespace kg
