// The flood guard: a bucket of events per install, filled at a steady rate up to a burst. A batch is
// let through only when each of its installs has the tokens for all of its events in it; then they
// are taken, else nothing is (a refused batch costs nothing and may come back later). Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "collector/Batch.h"

namespace collector {

struct RateLimits {
  double eventsPerSecond = 100;  // an install's sustained rate; a game sends a few a minute
  double burst = 10000;          // what it may send at once: a device's queue after a long time offline;
                                 // at least the largest batch, or that batch could never pass
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimiter(RateLimits limits) : limits_(limits) {}
  // Whether the batch may be stored now; when not, `retryAfterSeconds` says when it would be.
  bool Admit(std::span<const Event> events, Clock::time_point now, double& retryAfterSeconds);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point filled;
  };
  void ForgetFullBuckets(Clock::time_point now);

  RateLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace collector
