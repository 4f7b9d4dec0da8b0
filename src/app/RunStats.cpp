#include "app/RunStats.h"

#include <algorithm>

#include "platform/Json.h"

namespace kg {

namespace {
int Param(const AnalyticsParams& params, const std::string& key) {
  for (auto& [k, v] : params)
    if (k == key) return v;
  return 0;
}
}  // namespace

void RunStats::Observe(const std::string& name, const AnalyticsParams& params) {
  if (name == "start_wave") wavesThisRun_ = std::max(wavesThisRun_, Param(params, "wave_index") + 1);
  if (name == "lose_wave") {
    ++losses_;
    wavesPerRun_.push_back(wavesThisRun_);
    wavesThisRun_ = 0;
  }
}

std::string RunStats::ReportJson(long long frames, double simulatedSeconds, double wallSeconds, size_t peakObjects) const {
  json::Json r;
  r["frames"] = frames;
  r["simulated_seconds"] = simulatedSeconds;
  r["wall_seconds"] = wallSeconds;
  r["speed"] = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0;
  int reached = wavesThisRun_;
  for (int w : wavesPerRun_) reached = std::max(reached, w);
  r["waves_reached"] = reached;
  r["waves_per_run"] = wavesPerRun_;
  r["losses"] = losses_;
  r["peak_objects"] = peakObjects;
  return r.dump();
}

}  // namespace kg
