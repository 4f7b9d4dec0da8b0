#include "collector/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace collector {

bool RateLimiter::Admit(std::span<const Event> events, Clock::time_point now, double& retryAfterSeconds) {
  std::unordered_map<std::string, double> wanted;
  for (const Event& e : events) wanted[e.install] += 1;

  std::lock_guard lock(mutex_);
  ForgetFullBuckets(now);
  retryAfterSeconds = 0;
  for (auto& [install, count] : wanted) {
    auto [it, added] = buckets_.try_emplace(install, Bucket{limits_.burst, now});
    Bucket& b = it->second;
    double seconds = std::chrono::duration<double>(now - b.filled).count();
    b.tokens = std::min(limits_.burst, b.tokens + seconds * limits_.eventsPerSecond);
    b.filled = now;
    if (count > b.tokens) {
      retryAfterSeconds = std::max(retryAfterSeconds, std::ceil((count - b.tokens) / limits_.eventsPerSecond));
    }
  }
  if (retryAfterSeconds > 0) return false;
  for (auto& [install, count] : wanted) buckets_[install].tokens -= count;
  return true;
}

// An install whose bucket has filled up again is the same as one never seen: forget it, so that the
// table holds only the installs of the last minutes.
void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
  if (now - lastSweep_ < std::chrono::seconds(60)) return;
  lastSweep_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    double seconds = std::chrono::duration<double>(now - entry.second.filled).count();
    return entry.second.tokens + seconds * limits_.eventsPerSecond >= limits_.burst;
  });
}

}  // namespace collector
