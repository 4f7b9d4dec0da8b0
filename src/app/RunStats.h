// What a run of the app did, for the runner's `report` line: each run of the game (ended by a loss)
// with the waves it played, each ordinary wave with its length, what the wave director did to it, the
// enemies' health it brought and the heroes' damage per second that met it; the coins and diamonds
// earned and spent over time, the coins by where they came from and what they bought, each coin
// purchase and each lasting upgrade with its time, and the stretches of play in which no build button
// could be used. It watches the analytics events, the currency and game events, the director and the
// build buttons after each frame; it changes nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTables.h"
#include "core/PlayerState.h"
#include "platform/data/Json.h"
#include "platform/engine/Object.h"
#include "platform/services/Analytics.h"

namespace kg {

class ButtonControl;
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
    float health = 0, dps = 0;                  // its enemies' health, the heroes' damage per second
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
  struct CoinPurchase {
    double time;
    std::string_view what;  // "addHero", "merge", "addSlot", "skin"
    double coins;
  };
  // Where coins come from and go, in the report's order.
  enum Source { pickups, waveBonus, cards, otherSource, kSources };
  enum Sink { heroes, merges, slots, skins, otherSink, kSinks };

  void CoinsChanged();
  void DiamondsChanged();
  // A coin change is told before the event that says what caused it (a pickup, a piece of the wave
  // bonus, a build action): it waits for that event, and counts as "other" when none came.
  void Claim(Source source);
  void Claim(ButtonControlType type);
  void SettlePending();
  void CloseWave(double now);
  // Opens or closes a stretch of play in which no build button can be used.
  void WatchAffordable();
  // The enemies' health of the wave just spawned and the heroes' damage per second against it.
  static void MeasureWave(Wave& w);
  Run* OpenRun();     // the run being played, if any
  Run& CurrentRun();  // the same, opened now when there is none

  const Clock& clock_;
  Object listener_;  // owns the currency listeners: they go when the stats do
  std::optional<float> money_;
  std::optional<int> diamonds_;
  std::optional<std::array<int, 3>> upgradeLevels_;
  double coinsEarned_ = 0, coinsSpent_ = 0;
  int diamondsEarned_ = 0, diamondsSpent_ = 0;
  std::vector<std::array<double, 3>> coinSamples_;     // unscaled time, coins earned and spent so far
  std::vector<std::array<double, 3>> diamondSamples_;  // the same for diamonds
  double nextSample_ = 0;
  std::array<double, kSources> sources_{};
  std::array<double, kSinks> sinks_{};
  double pendingGain_ = 0, pendingSpend_ = 0;  // not yet claimed by the event that follows
  bool moneyCard_ = false;                     // a coin card was chosen: the next gain is its
  std::vector<CoinPurchase> coinPurchases_;
  std::vector<Ref<ButtonControl>> buttons_;   // the level's build buttons, found again after a load
  std::vector<std::array<double, 2>> waits_;  // start and length of each stretch with nothing to buy
  std::optional<double> waitStart_;           // the stretch open now
  double waitEnd_ = 0;
  std::vector<Run> runs_;  // the last one is still being played when it is not lost
  std::vector<Wave> waves_;
  bool spawnPending_ = false;  // a wave started this frame; the director's adjustment follows
  std::vector<Purchase> purchases_;
};

}  // namespace kg
