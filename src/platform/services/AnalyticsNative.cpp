// The native analytics backend: events reach only the file sink that the runner opens.
#include "platform/services/Analytics.h"

namespace kg::analytics_backend {

void Publish(const std::string& /*name*/, const AnalyticsParams& /*params*/, bool /*flush*/) {}

}  // namespace kg::analytics_backend
