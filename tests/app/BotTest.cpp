// The built-in player: it plays a fresh record through the buttons, loses, closes the fail popup and
// starts the next run, with no error on the way; each profile spends only what its kind of player
// spends; the report line adds up, and its figures that only the game sees (where coins come from and
// go, the stretches with nothing to buy, each wave's health against the heroes' fire) agree with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "GameHost.h"
#include "RunnerProcess.h"
#include "app/Bot.h"
#include "app/Content.h"
#include "core/DataBase.h"
#include "platform/data/Json.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

TEST(Bot, PlaysARunToItsEndAndStartsTheNext) {
  test::GameHost host;
  host.Boot();
  Bot bot;
  int cleared = -1;  // the highest wave cleared, before the loss winds the record back
  for (int frame = 0; frame < 60 * 900 && DataBase::PlayerState().countReplays < 1; ++frame) {
    bot.BeforeTick();
    host.Tick();
    cleared = std::max(cleared, DataBase::PlayerState().indexWinGroup);
  }
  ASSERT_EQ(DataBase::PlayerState().countReplays, 1) << "the first run ended and the popup was closed";
  host.Seconds(2);
  EXPECT_TRUE(GameManager::instance->IsGame()) << "the next run plays";
  EXPECT_GT(bot.Clicks(), 5);
  EXPECT_GE(cleared, 4) << "it got past the first waves";
  EXPECT_TRUE(host.Errors().empty()) << host.Errors().front();
}

// The report line of a headless bot run on `record` (none: a fresh one).
json::Json BotReport(const std::string& name, const std::string& bot, double seconds, const std::string& record = {}) {
  fs::path dir = test::FreshFolder(name);
  fs::create_directories(dir / "data");
  if (!record.empty()) std::ofstream(dir / "data" / "player_state") << record;
  test::RunResult r =
      test::RunKeelguard("--headless --bot" + bot + " --seconds " + std::to_string(seconds) + " --report --data " +
                         (dir / "data").string() + " --config " + (dir / "config").string());
  EXPECT_EQ(r.code, 0) << r.out;
  size_t at = r.out.find("report {");
  if (at == std::string::npos) {
    ADD_FAILURE() << r.out;
    return json::Json::object();
  }
  return json::Json::parse(r.out.substr(at + 7, r.out.find('\n', at) - at - 7));
}

TEST(Bot, EachProfileSpendsWhatItsPlayerWould) {
  // Diamonds enough for an upgrade from the first start offer on.
  const std::string rich = R"({"diamond":60})";
  struct Case {
    std::string flag, profile;
    bool spendsCoins, spendsDiamonds;
  };
  const Case cases[] = {{"=idle", "idle", false, false},
                        {"", "builder", true, false},
                        {"=builder", "builder", true, false},
                        {"=spender", "spender", true, true}};
  for (const Case& c : cases) {
    json::Json r = BotReport("profile" + c.flag, c.flag, 240, rich);
    EXPECT_EQ(r["bot"]["profile"], c.profile) << c.flag;
    EXPECT_EQ(r["coins_spent"].get<double>() > 0, c.spendsCoins) << c.flag;
    EXPECT_EQ(r["diamonds_spent"].get<int>() > 0, c.spendsDiamonds) << c.flag;
    EXPECT_EQ(r["upgrades"].empty(), !c.spendsDiamonds) << c.flag;
    EXPECT_FALSE(r["bot"]["cards"].empty()) << c.flag << ": every player takes the cards offered";
  }
}

TEST(Bot, TheReportsRunsWavesAndCoinsAddUp) {
  json::Json r = BotReport("adds-up", "", 900);
  const json::Json& runs = r["runs"];
  ASSERT_GE(runs.size(), 2u) << "at least one loss in 15 minutes";
  int waves = 0, lost = 0;
  double earned = 0;
  for (const json::Json& run : runs) {
    waves += run["waves"].get<int>();
    lost += run["lost"].get<bool>();
    earned += run["coins_earned"].get<double>();
    EXPECT_EQ(run["reached"].get<int>() - run["first"].get<int>() + 1, run["waves"].get<int>()) << run.dump();
  }
  EXPECT_EQ(waves, static_cast<int>(r["waves"].size()));
  EXPECT_EQ(lost, r["losses"].get<int>());
  EXPECT_EQ(r["waves_per_run"].size(), static_cast<size_t>(lost));
  EXPECT_NEAR(earned, r["coins_earned"].get<double>(), 1.0);
  for (const json::Json& w : r["waves"]) EXPECT_GT(w["seconds"].get<double>(), 0) << w.dump();
  const json::Json& coins = r["coins"];
  for (size_t i = 1; i < coins.size(); ++i) {
    EXPECT_GE(coins[i][0].get<double>(), coins[i - 1][0].get<double>());
    EXPECT_GE(coins[i][1].get<double>(), coins[i - 1][1].get<double>()) << "coins earned only grow";
    EXPECT_GE(coins[i][2].get<double>(), coins[i - 1][2].get<double>()) << "coins spent only grow";
  }
  EXPECT_LE(r["coins_spent"].get<double>(), r["coins_earned"].get<double>());

  // Every coin has a source and a sink; a bot buys nothing in the shop and uses no developer key.
  auto sum = [](const json::Json& parts) {
    double total = 0;
    for (const auto& [name, part] : parts.items()) total += part.get<double>();
    return total;
  };
  const json::Json &sources = r["coin_sources"], &sinks = r["coin_sinks"];
  EXPECT_NEAR(sum(sources), r["coins_earned"].get<double>(), 0.5) << sources.dump();
  EXPECT_NEAR(sum(sinks), r["coins_spent"].get<double>(), 0.5) << sinks.dump();
  EXPECT_GT(sources["pickups"].get<double>(), 0);
  EXPECT_GT(sources["wave_bonus"].get<double>(), 0);
  EXPECT_EQ(sources["other"].get<double>(), 0);
  EXPECT_EQ(sinks["skins"].get<double>(), 0);
  EXPECT_EQ(sinks["other"].get<double>(), 0);
  double bought = 0;
  for (const json::Json& p : r["purchases"]) bought += p["coins"].get<double>();
  EXPECT_NEAR(bought, r["coins_spent"].get<double>(), 0.5);
  EXPECT_EQ(r["purchases"][0]["what"], "addSlot") << "the first wave pays the second slot";

  // The stretches with nothing to buy come one after another, within the run; the first opens at the
  // start and ends with the first purchase.
  const json::Json& waits = r["waits"];
  ASSERT_FALSE(waits.empty());
  EXPECT_LT(waits[0][0].get<double>(), 0.1);
  EXPECT_NEAR(waits[0][0].get<double>() + waits[0][1].get<double>(), r["purchases"][0]["t"].get<double>(), 0.5);
  for (size_t i = 1; i < waits.size(); ++i) {
    EXPECT_GT(waits[i][1].get<double>(), 0);
    EXPECT_GE(waits[i][0].get<double>(), waits[i - 1][0].get<double>() + waits[i - 1][1].get<double>());
  }

  // The first wave of a fresh record: its row's enemies at their kinds' health, met by one level-0 hero.
  std::ifstream battleFile(Content::DefaultFolder() / "battle.json");
  json::Json battle = json::Json::parse(battleFile);
  double health = 0;
  for (const json::Json& row : battle["prefabGroups"][0]["rows"])
    for (const json::Json& kind : battle["enemies"])
      if (kind["name"] == row["kind"]) health += row["count"].get<double>() * kind["health"].get<double>();
  const json::Json& hero = battle["heroes"][0];
  EXPECT_NEAR(r["waves"][0]["health"].get<double>(), health, 0.1);
  EXPECT_NEAR(r["waves"][0]["dps"].get<double>(), hero["damage"].get<double>() / hero["speedAttack"].get<double>(),
              0.1);
}

}  // namespace
}  // namespace kg
