// What a run did, gathered from the analytics events it sent: waves reached per run, losses.
// The runner prints it as its `report` line.
#pragma once

#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace kg {

class RunStats {
 public:
  void Observe(const std::string& name, const AnalyticsParams& params);
  std::string ReportJson(long long frames, double simulatedSeconds, double wallSeconds, size_t peakObjects) const;

 private:
  int losses_ = 0;
  int wavesThisRun_ = 0;          // highest 1-based wave started in the current run
  std::vector<int> wavesPerRun_;  // one entry per run that ended in a loss
};

}  // namespace kg
