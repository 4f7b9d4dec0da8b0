/*
 * Turns events into figures in two steps: callbacks note changes as they happen within a frame,
 * and AfterTick, which has to follow each frame, settles what they left open. A coin change is
 * measured against the last amount seen, held as pending, and booked to a source or sink by the
 * event that follows it. Runs and waves grow from the analytics events, with the last entry of
 * each list being the one still open. Report only reads, and counts open stretches up to the
 * present moment.
 */
#include "app/RunStats.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/Player.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/UiScript.h"

namespace kg {

namespace {

constexpr double kSampleSeconds = 10;
// The order here is the index order of the level arrays that UpgradeLevels returns and
// DiamondsChanged compares.
constexpr std::array<UpgradeType, 3> kUpgrades{UpgradeType::addStartUnit, UpgradeType::addOpenSlot,
                                               UpgradeType::addMoney};

// A missing key reads as 0, so a start_wave event without its index counts as wave 1.
int Param(const AnalyticsParams& params, const std::string& key) {
  for (auto& [k, v] : params)
    if (k == key) return v;
  return 0;
}

// An upgrade the record does not list has level 0.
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
// 12.3456 becomes 1234.56, rounds to 1235 and prints as 12.35.
double Seconds(double s) { return Rounded(s, 100); }
double Coins(double c) { return Rounded(c, 10); }

bool ShopShowing() {
  UiScript* ui = UiScript::instance.Get();
  return ui && ui->ShopWindow && ui->ShopWindow->ActiveInHierarchy();
}

}  // namespace

// The callbacks capture `this`, so the object has to stay at its address while listener_ lives.
// The clock is held by reference and must outlive the stats.
RunStats::RunStats(const Clock& clock) : clock_(clock) {
  GameManager::OnCoinsChanged.AddListener(&listener_, [this] { CoinsChanged(); });
  GameManager::OnDiamondChanged.AddListener(&listener_, [this] { DiamondsChanged(); });
  GameEvents::OnPickup.AddListener(&listener_, [this](bool isCoin) {
    // A pickup that is no coin claims nothing, so it cannot take a coin gain that is still waiting
    // for its event.
    if (isCoin) Claim(pickups);
  });
  GameEvents::OnBonusPaid.AddListener(&listener_, [this] { Claim(waveBonus); });
  // Choosing any other card clears the mark again.
  GameEvents::OnCardChosen.AddListener(&listener_, [this](CardType type) { moneyCard_ = type == CardType::money; });
  GameEvents::OnPurchase.AddListener(&listener_, [this](ButtonControlType type) { Claim(type); });
}

// The first change seen is the controller showing the stored amount: the baseline, not a gain.
void RunStats::CoinsChanged() {
  float money = DataBase::PlayerState().money;
  if (money_) {
    // At most one of the two is above zero: from 100 to 130 gives earned 30 and spent 0, from 130
    // to 90 gives earned 0 and spent 40.
    double earned = std::max(0.0, static_cast<double>(money - *money_));
    double spent = std::max(0.0, static_cast<double>(*money_ - money));
    coinsEarned_ += earned, coinsSpent_ += spent;
    // Coins still streaming in from the last wave's bonus after a loss belong to the run that lost.
    if (!runs_.empty()) runs_.back().coinsEarned += earned, runs_.back().coinsSpent += spent;
    // A change still waiting from before had no event of its own, so it goes to "other" now;
    // otherwise the assignments below would overwrite it and the sources would no longer add up to
    // the total.
    SettlePending();
    // A coin card pays as it is applied, after the card's event; pickups and build actions tell theirs after.
    if (earned > 0 && moneyCard_)
      sources_[cards] += earned, moneyCard_ = false;
    else
      pendingGain_ = earned;
    // The shop takes a skin's price with no event of its own, while it shows.
    if (spent > 0 && ShopShowing()) {
      sinks_[skins] += spent;
      coinPurchases_.push_back({clock_.unscaledTime, "skin", spent});
    } else {
      pendingSpend_ = spent;
    }
  }
  money_ = money;
}

void RunStats::Claim(Source source) {
  sources_[source] += pendingGain_;
  pendingGain_ = 0;
}

void RunStats::Claim(ButtonControlType type) {
  // Every type other than addHero and merge is booked as a slot.
  Sink sink = type == ButtonControlType::addHero ? heroes : type == ButtonControlType::merge ? merges : slots;
  sinks_[sink] += pendingSpend_;
  // Logged even when no spending is pending, then with 0 coins.
  coinPurchases_.push_back({clock_.unscaledTime, json::NameOf(type), pendingSpend_});
  pendingSpend_ = 0;
}

void RunStats::SettlePending() {
  sources_[otherSource] += pendingGain_;
  sinks_[otherSink] += pendingSpend_;
  pendingGain_ = pendingSpend_ = 0;
}

void RunStats::DiamondsChanged() {
  PlayerState& state = DataBase::PlayerState();
  // As with coins, the first amount seen is only the baseline.
  if (diamonds_) {
    int delta = state.diamond - *diamonds_;
    if (delta > 0) diamondsEarned_ += delta;
    if (delta < 0) diamondsSpent_ -= delta;
    // An upgrade raises its level before it takes the price, so the level that rose is the one bought.
    if (delta < 0 && upgradeLevels_) {
      // upgradeLevels_ dates from the end of an earlier frame, so it still holds the levels before
      // this purchase. With {1, 0, 2} then and {1, 1, 2} now, the purchase is addOpenSlot at level
      // 1.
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

// The reference points into runs_, so it holds only until the next run is added.
RunStats::Run& RunStats::CurrentRun() {
  if (!OpenRun()) runs_.push_back({.start = clock_.unscaledTime});
  return runs_.back();
}

void RunStats::CloseWave(double now) {
  // A length of 0 marks the wave as open, so closing it twice is harmless: after a loss, the next
  // start_wave leaves the lost wave's length alone.
  if (!waves_.empty() && waves_.back().seconds == 0) waves_.back().seconds = now - waves_.back().start;
}

void RunStats::Observe(const std::string& name, const AnalyticsParams& params) {
  double now = clock_.unscaledTime;
  if (name == "start_wave") {
    CloseWave(now);
    Run& run = CurrentRun();
    // The event counts waves from 0, the report from 1.
    int wave = Param(params, "wave_index") + 1;
    if (run.waves++ == 0) run.first = wave;
    run.reached = std::max(run.reached, wave);
    // CurrentRun has made sure that runs_ is not empty, so the last index is the run this wave
    // belongs to.
    waves_.push_back({.run = static_cast<int>(runs_.size()) - 1, .wave = wave, .start = now});
    spawnPending_ = true;
  }
  if (name == "lose_wave") {
    CloseWave(now);
    // A loss with no run open adds one of zero length and marks it lost at once.
    Run& run = CurrentRun();
    run.lost = true;
    run.seconds = now - run.start;
    // With the baseline at 0, a later report of 0 coins shows no change instead of a large
    // spending.
    money_ = 0;  // a loss takes the coins away; that is neither earned nor spent
  }
}

void RunStats::MeasureWave(Wave& w) {
  // After the frame's end the thinned enemies are gone and the balanced ones hold their new health.
  w.health = 0;
  for (Enemy* e : EnemyManager::instance->gameObject()->GetComponentsInChildren<Enemy>(true))
    w.health += e->GetHealth();
  // The guns' steady fire: each hero's damage over its time between shots, with the run's lasting
  // multipliers (the timed bonuses come and go within a wave).
  float perSecond = 0;
  // Heroes without a positive time between shots are skipped, which also avoids dividing by zero.
  // Damage 6 every 0.5 seconds adds 12; multipliers of 1.5 and 2 would then make it 36.
  for (Player* p : FindObjectsOfType<Player>())
    if (p->speedAttack > 0) perSecond += p->damage / p->speedAttack;
  const PlayerState& state = DataBase::PlayerState();
  w.dps = perSecond * state.Damage * state.SpeedAttack;
}

void RunStats::WatchAffordable() {
  GameManager* game = GameManager::instance.Get();
  bool waiting = false;
  // Only play counts: a window over the game (time scale 0) gives the player something to do.
  if (game && game->IsGame() && clock_.timeScale > 0) {
    // The references go dead when the level's objects do, so one dead entry makes the whole list
    // be searched again. This has to come before the test below, which follows each reference.
    if (buttons_.empty() || std::any_of(buttons_.begin(), buttons_.end(), [](auto& b) { return !b; })) {
      buttons_.clear();
      for (ButtonControl* b : FindObjectsOfType<ButtonControl>(true)) buttons_.emplace_back(b);
    }
    waiting =
        !buttons_.empty() && std::none_of(buttons_.begin(), buttons_.end(), [](auto& b) { return b->IsPossible(); });
  }
  double now = clock_.unscaledTime;
  if (waiting) {
    // The stretch starts with the frame just played, not at its end. With frames of 0.1 seconds,
    // waiting seen at 5.1, 5.2 and 5.3 gives start 5.0 and length 0.3.
    if (!waitStart_) waitStart_ = now - clock_.unscaledDeltaTime;
    waitEnd_ = now;
  } else if (waitStart_) {
    // The length runs to the last frame that still waited, so the frame in which a button became
    // usable, or a window stopped play, is not counted.
    waits_.push_back({*waitStart_, waitEnd_ - *waitStart_});
    waitStart_.reset();
  }
}

void RunStats::AfterTick() {
  // The flag is set only after a wave was added, so waves_ has a last entry here. Without a
  // director the wave keeps its defaults, such as removed -1.
  if (spawnPending_ && EnemyManager::instance) {
    const EnemyManager::Adjustment& a = EnemyManager::instance->lastSpawn;
    Wave& w = waves_.back();
    w.players = a.players, w.enemies = a.enemies, w.ratio = a.ratio, w.removed = a.removed;
    MeasureWave(w);
  }
  spawnPending_ = false;
  // An event claims a change within the same frame; what is left now counts as "other". The card
  // mark is dropped too, so it cannot claim a gain of a later frame.
  SettlePending();
  moneyCard_ = false;
  // Taken after the frame, so that a purchase in the next one can be recognised by the level that
  // rose.
  if (GameManager::instance) upgradeLevels_ = UpgradeLevels(DataBase::PlayerState());
  WatchAffordable();
  if (clock_.unscaledTime >= nextSample_) {
    coinSamples_.push_back({clock_.unscaledTime, coinsEarned_, coinsSpent_});
    diamondSamples_.push_back(
        {clock_.unscaledTime, static_cast<double>(diamondsEarned_), static_cast<double>(diamondsSpent_)});
    // Moves by a fixed step instead of from the current time, so late frames do not add up:
    // samples fall on the first frame at or after 0, 10, 20 seconds and so on.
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
    // Only finished runs count here, each with the highest wave it reached.
    if (run.lost) wavesPerRun.push_back(run.reached);
    runs.push_back({{"first", run.first},
                    {"reached", run.reached},
                    {"waves", run.waves},
                    {"start", Seconds(run.start)},
                    {"seconds", Seconds(run.lost ? run.seconds : now - run.start)},
                    {"coins_earned", Coins(run.coinsEarned)},
                    {"coins_spent", Coins(run.coinsSpent)},
                    {"lost", run.lost}});
  }
  r["waves_reached"] = reached;
  r["waves_per_run"] = wavesPerRun;
  r["losses"] = std::count_if(runs_.begin(), runs_.end(), [](const Run& run) { return run.lost; });
  r["coins_earned"] = Coins(coinsEarned_);
  r["coins_spent"] = Coins(coinsSpent_);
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
                     {"thinned", w.removed},
                     {"health", Coins(w.health)},
                     {"dps", Coins(w.dps)}});
  r["waves"] = waves;
  auto samples = [now](const std::vector<std::array<double, 3>>& list, double earned, double spent) {
    json::Json out = json::Json::array();
    for (const auto& [t, e, s] : list) out.push_back({Seconds(t), Coins(e), Coins(s)});
    // Closes the list with the totals as of now, so it is never empty and ends at the report's own
    // time.
    out.push_back({Seconds(now), Coins(earned), Coins(spent)});
    return out;
  };
  r["coins"] = samples(coinSamples_, coinsEarned_, coinsSpent_);
  json::Json upgrades = json::Json::array();
  for (const Purchase& p : purchases_)
    upgrades.push_back({{"t", Seconds(p.time)}, {"upgrade", json::NameOf(p.type)}, {"level", p.level}});
  r["upgrades"] = upgrades;
  r["diamonds"] = samples(diamondSamples_, diamondsEarned_, diamondsSpent_);
  json::Json bought = json::Json::array();
  for (const CoinPurchase& p : coinPurchases_)
    bought.push_back({{"t", Seconds(p.time)}, {"what", p.what}, {"coins", Coins(p.coins)}});
  r["purchases"] = bought;
  // Adding the pending gain to "other" keeps the four sources, before rounding, equal to
  // coins_earned in the middle of a frame as well; the sinks below do the same for coins_spent.
  r["coin_sources"] = {{"pickups", Coins(sources_[pickups])},
                       {"wave_bonus", Coins(sources_[waveBonus])},
                       {"cards", Coins(sources_[cards])},
                       {"other", Coins(sources_[otherSource] + pendingGain_)}};
  r["coin_sinks"] = {{"heroes", Coins(sinks_[heroes])},
                     {"merges", Coins(sinks_[merges])},
                     {"slots", Coins(sinks_[slots])},
                     {"skins", Coins(sinks_[skins])},
                     {"other", Coins(sinks_[otherSink] + pendingSpend_)}};
  json::Json waits = json::Json::array();
  for (const auto& [start, seconds] : waits_) waits.push_back({Seconds(start), Seconds(seconds)});
  // A stretch still open is reported up to its last waiting frame, without being closed.
  if (waitStart_) waits.push_back({Seconds(*waitStart_), Seconds(waitEnd_ - *waitStart_)});
  r["waits"] = waits;
  return r;
}

}  // namespace kg
