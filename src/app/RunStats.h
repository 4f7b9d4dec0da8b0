// What a run of the app did, for the runner's `report` line: each run of the game (ended by a loss)
// with the waves it played, each ordinary wave with its length and what the wave director did to it,
// the coins and diamonds earned and spent over time, and the lasting upgrades bought. It watches the
// analytics events, the currency events and the director after each frame; it changes nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerState.h"
#include "platform/data/Json.h"
#include "platform/engine/Object.h"
#include "platform/services/Analytics.h"

namespace kg {

struct Clock;

class RunStats {
 public:
  // Times are the clock's unscaled seconds. Listens to the currency events from now on.
  explicit RunStats(const Clock& clock);
  void Observe(const std::string& name, const AnalyticsParams& params);
  void AfterTick();
  // The report's figures; the runner adds its own (frames, speed, the host's, the bot's).
  json::Json Report() const;

 private:
  struct Wave {
    int run = 0, wave = 0;  // the run it belongs to (from 0) and its 1-based number
    double start = 0, seconds = 0;
    float players = 0, enemies = 0, ratio = 0;  // the director's balancing; ratio 0: not strengthened
    int removed = -1;                           // enemies thinned out; -1: not thinned
  };
  struct Run {
    int first = 0, reached = 0, waves = 0;  // first and highest 1-based wave, ordinary waves started
    double start = 0, seconds = 0;
    double coinsEarned = 0, coinsSpent = 0;
    bool lost = false;
  };
  struct Purchase {
    double time;
    UpgradeType type;
    int level;
  };

  void CoinsChanged();
  void DiamondsChanged();
  void CloseWave(double now);
  Run* OpenRun();     // the run being played, if any
  Run& CurrentRun();  // the same, opened now when there is none

  const Clock& clock_;
  Object listener_;  // owns the currency listeners: they go when the stats do
  std::optional<float> money_;
  std::optional<int> diamonds_;
  std::optional<std::array<int, 3>> upgradeLevels_;
  double coinsEarned_ = 0, coinsSpent_ = 0;
  int diamondsEarned_ = 0, diamondsSpent_ = 0;
  std::vector<std::array<double, 3>> coinSamples_;  // unscaled time, coins earned and spent so far
  double nextSample_ = 0;
  std::vector<Run> runs_;  // the last one is still being played when it is not lost
  std::vector<Wave> waves_;
  bool spawnPending_ = false;  // a wave started this frame; the director's adjustment follows
  std::vector<Purchase> purchases_;
};

}  // namespace kg
