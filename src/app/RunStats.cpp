#include "app/RunStats.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyManager.h"
#include "core/DataBase.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"

namespace kg {

namespace {

constexpr double kSampleSeconds = 10;
constexpr std::array<UpgradeType, 3> kUpgrades{UpgradeType::addStartUnit, UpgradeType::addOpenSlot,
                                               UpgradeType::addMoney};

int Param(const AnalyticsParams& params, const std::string& key) {
  for (auto& [k, v] : params)
    if (k == key) return v;
  return 0;
}

std::array<int, 3> UpgradeLevels(const PlayerState& state) {
  std::array<int, 3> levels{};
  for (size_t i = 0; i < kUpgrades.size(); ++i)
    for (const UpgradeInfo& u : state.upgrades)
      if (u.type == kUpgrades[i]) {
        levels[i] = u.level;
        break;
      }
  return levels;
}

// To `scale` parts of a unit; dividing last keeps the printed number short.
double Rounded(double x, double scale) { return std::round(x * scale) / scale; }
double Seconds(double s) { return Rounded(s, 100); }

}  // namespace

RunStats::RunStats(const Clock& clock) : clock_(clock) {
  GameManager::OnCoinsChanged.AddListener(&listener_, [this] { CoinsChanged(); });
  GameManager::OnDiamondChanged.AddListener(&listener_, [this] { DiamondsChanged(); });
}

// The first change seen is the controller showing the stored amount: the baseline, not a gain.
void RunStats::CoinsChanged() {
  float money = DataBase::PlayerState().money;
  if (money_) {
    double earned = std::max(0.0, static_cast<double>(money - *money_));
    double spent = std::max(0.0, static_cast<double>(*money_ - money));
    coinsEarned_ += earned, coinsSpent_ += spent;
    // Coins still streaming in from the last wave's bonus after a loss belong to the run that lost.
    if (!runs_.empty()) runs_.back().coinsEarned += earned, runs_.back().coinsSpent += spent;
  }
  money_ = money;
}

void RunStats::DiamondsChanged() {
  PlayerState& state = DataBase::PlayerState();
  if (diamonds_) {
    int delta = state.diamond - *diamonds_;
    if (delta > 0) diamondsEarned_ += delta;
    if (delta < 0) diamondsSpent_ -= delta;
    // An upgrade raises its level before it takes the price, so the level that rose is the one bought.
    if (delta < 0 && upgradeLevels_) {
      std::array<int, 3> now = UpgradeLevels(state);
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i] > (*upgradeLevels_)[i]) {
          purchases_.push_back({clock_.unscaledTime, kUpgrades[i], now[i]});
          break;
        }
    }
  }
  diamonds_ = state.diamond;
}

RunStats::Run* RunStats::OpenRun() { return runs_.empty() || runs_.back().lost ? nullptr : &runs_.back(); }

RunStats::Run& RunStats::CurrentRun() {
  if (!OpenRun()) runs_.push_back({.start = clock_.unscaledTime});
  return runs_.back();
}

void RunStats::CloseWave(double now) {
  if (!waves_.empty() && waves_.back().seconds == 0) waves_.back().seconds = now - waves_.back().start;
}

void RunStats::Observe(const std::string& name, const AnalyticsParams& params) {
  double now = clock_.unscaledTime;
  if (name == "start_wave") {
    CloseWave(now);
    Run& run = CurrentRun();
    int wave = Param(params, "wave_index") + 1;
    if (run.waves++ == 0) run.first = wave;
    run.reached = std::max(run.reached, wave);
    waves_.push_back({.run = static_cast<int>(runs_.size()) - 1, .wave = wave, .start = now});
    spawnPending_ = true;
  }
  if (name == "lose_wave") {
    CloseWave(now);
    Run& run = CurrentRun();
    run.lost = true;
    run.seconds = now - run.start;
    money_ = 0;  // a loss takes the coins away; that is neither earned nor spent
  }
}

void RunStats::AfterTick() {
  if (spawnPending_ && EnemyManager::instance) {
    const EnemyManager::Adjustment& a = EnemyManager::instance->lastSpawn;
    Wave& w = waves_.back();
    w.players = a.players, w.enemies = a.enemies, w.ratio = a.ratio, w.removed = a.removed;
  }
  spawnPending_ = false;
  if (GameManager::instance) upgradeLevels_ = UpgradeLevels(DataBase::PlayerState());
  if (clock_.unscaledTime >= nextSample_) {
    coinSamples_.push_back({clock_.unscaledTime, coinsEarned_, coinsSpent_});
    nextSample_ += kSampleSeconds;
  }
}

json::Json RunStats::Report() const {
  json::Json r;
  const double now = clock_.unscaledTime;
  int reached = 0;
  json::Json wavesPerRun = json::Json::array(), runs = json::Json::array();
  for (const Run& run : runs_) {
    reached = std::max(reached, run.reached);
    if (run.lost) wavesPerRun.push_back(run.reached);
    runs.push_back({{"first", run.first},
                    {"reached", run.reached},
                    {"waves", run.waves},
                    {"start", Seconds(run.start)},
                    {"seconds", Seconds(run.lost ? run.seconds : now - run.start)},
                    {"coins_earned", Rounded(run.coinsEarned, 10)},
                    {"coins_spent", Rounded(run.coinsSpent, 10)},
                    {"lost", run.lost}});
  }
  r["waves_reached"] = reached;
  r["waves_per_run"] = wavesPerRun;
  r["losses"] = std::count_if(runs_.begin(), runs_.end(), [](const Run& run) { return run.lost; });
  r["coins_earned"] = Rounded(coinsEarned_, 10);
  r["coins_spent"] = Rounded(coinsSpent_, 10);
  r["diamonds_earned"] = diamondsEarned_;
  r["diamonds_spent"] = diamondsSpent_;
  r["runs"] = runs;
  json::Json waves = json::Json::array();
  for (const Wave& w : waves_)
    waves.push_back({{"wave", w.wave},
                     {"run", w.run},
                     {"start", Seconds(w.start)},
                     {"seconds", Seconds(w.seconds > 0 ? w.seconds : now - w.start)},
                     {"players", w.players},
                     {"enemies", w.enemies},
                     {"balance", Rounded(w.ratio, 1000)},
                     {"thinned", w.removed}});
  r["waves"] = waves;
  json::Json coins = json::Json::array();
  for (const auto& [t, earned, spent] : coinSamples_)
    coins.push_back({Seconds(t), Rounded(earned, 10), Rounded(spent, 10)});
  coins.push_back({Seconds(now), Rounded(coinsEarned_, 10), Rounded(coinsSpent_, 10)});
  r["coins"] = coins;
  json::Json upgrades = json::Json::array();
  for (const Purchase& p : purchases_)
    upgrades.push_back({{"t", Seconds(p.time)}, {"upgrade", json::NameOf(p.type)}, {"level", p.level}});
  r["upgrades"] = upgrades;
  return r;
}

}  // namespace kg
