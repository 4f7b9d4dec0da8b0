// The balance report as a designer runs it: scripts/balance.sh writes the page and the numbers for two
// content folders side by side (the differences paired by seed, with intervals worked out here by hand
// from the per-seed figures), and for a sweep of one content field; on short runs so that it stays quick.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "RunnerProcess.h"
#include "app/Content.h"
#include "platform/data/Json.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

test::RunResult Balance(const std::string& args) {
  return test::RunCommand(std::string("KEELGUARD=") + KEELGUARD_RUNNER + " " + KEELGUARD_SCRIPTS + "/balance.sh " +
                          args);
}

json::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::Json::parse(in);
}

std::string ReadText(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// A copy of the shipped content with every enemy kind's health times `factor`.
fs::path Tougher(const std::string& name, double factor) {
  fs::path folder = test::FreshFolder(name) / "content";
  fs::copy(Content::DefaultFolder(), folder, fs::copy_options::recursive);
  json::Json battle = ReadJson(folder / "battle.json");
  json::Json& enemies = battle["enemies"];
  for (size_t i = 0; i < enemies.size(); ++i) enemies[i]["health"] = enemies[i]["health"].get<double>() * factor;
  std::ofstream(folder / "battle.json") << battle.dump();
  return folder;
}

TEST(BalanceReport, WritesThePageAndTheNumbersForTwoContentFoldersSideBySide) {
  fs::path out = test::FreshFolder("balance") / "report";
  std::string content = Content::DefaultFolder().string();
  test::RunResult r =
      Balance("--out " + out.string() + " --content " + content + " --against " + content + " --seeds 2 --seconds 150");
  ASSERT_EQ(r.code, 0) << r.out;

  json::Json summary = ReadJson(out / "summary.json");
  EXPECT_EQ(summary["seeds"], json::Json::parse("[1, 2]"));
  EXPECT_EQ(summary["base"], content);
  ASSERT_EQ(summary["contents"].size(), 2u);
  for (const json::Json& entry : summary["contents"]) {
    for (const char* c : {"idle", "builder", "spender", "upgraded"}) {
      const json::Json& seeds = entry["cases"][c]["seeds"];
      ASSERT_EQ(seeds.size(), 2u) << c;
      for (const json::Json& seed : seeds) {
        EXPECT_FALSE(seed["waves"].empty()) << c;
        EXPECT_FALSE(seed["waves_per_run"].empty()) << c;
        EXPECT_TRUE(seed.contains("coins_earned") && seed.contains("losses") && seed.contains("cards")) << c;
      }
    }
    EXPECT_FALSE(entry["checks"].empty());
  }
  // The same folder twice on the same seeds plays the same games: no difference, none of them real.
  EXPECT_EQ(summary["contents"][0]["cases"], summary["contents"][1]["cases"]);
  for (const auto& [player, figures] : summary["delta"].items())
    for (const auto& [figure, d] : figures.items()) {
      EXPECT_EQ(d["delta"].get<double>(), 0) << player << " " << figure;
      EXPECT_NE(d["verdict"], "real") << player << " " << figure;  // within noise, or too few seeds to tell
    }

  std::string page = ReadText(out / "index.html");
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("Balance factor per wave"), std::string::npos);
  EXPECT_NE(page.find("Differences that are real (0)"), std::string::npos);
}

// The mean of `d` and its 95 % interval over three seeds: Student's t for 2 degrees of freedom.
struct Interval {
  double mean, low, high;
};
Interval ByHand(const std::vector<double>& d) {
  const double t = 4.302652729911275;
  double mean = (d[0] + d[1] + d[2]) / 3, squares = 0;
  for (double x : d) squares += (x - mean) * (x - mean);
  double half = t * std::sqrt(squares / 2) / std::sqrt(3.0);
  return {mean, mean - half, mean + half};
}

TEST(BalanceReport, NamesTheBaseAndGivesEachDifferenceItsIntervalAndTheFiguresThatSayWhy) {
  fs::path out = test::FreshFolder("balance-against") / "report";
  fs::path base = Content::DefaultFolder(), variant = Tougher("balance-tougher", 1.2);
  test::RunResult r = Balance("--out " + out.string() + " --content " + variant.string() + " --against " +
                              base.string() + " --seeds 3 --seconds 240");
  ASSERT_EQ(r.code, 0) << r.out;
  json::Json summary = ReadJson(out / "summary.json");
  EXPECT_EQ(summary["base"], base.string());
  EXPECT_EQ(summary["variant"], variant.string());
  const json::Json& v = summary["contents"][0];
  const json::Json& b = summary["contents"][1];
  EXPECT_EQ(v["role"], "variant");
  EXPECT_EQ(b["role"], "base");

  // Each difference, seed by seed, against the interval worked out here.
  struct Figure {
    const char* player;
    const char* name;
    std::function<double(const json::Json&)> get;
  };
  const Figure figures[] = {
      {"builder", "highest_wave", [](const json::Json& s) { return s["waves_reached"].get<double>(); }},
      {"builder", "coins_earned", [](const json::Json& s) { return s["coins_earned"].get<double>(); }},
      {"spender", "first_purchase_s", [](const json::Json& s) { return s["first_purchase_s"].get<double>(); }},
      {"idle", "sources.pickups", [](const json::Json& s) { return s["sources"]["pickups"].get<double>(); }},
  };
  for (const Figure& f : figures) {
    std::vector<double> d;
    for (const char* seed : {"1", "2", "3"})
      d.push_back(f.get(v["cases"][f.player]["seeds"][seed]) - f.get(b["cases"][f.player]["seeds"][seed]));
    Interval want = ByHand(d);
    const json::Json& got = summary["delta"][f.player][f.name];
    ASSERT_TRUE(got.is_object()) << f.player << " " << f.name;
    EXPECT_NEAR(got["delta"].get<double>(), want.mean, 0.01) << f.name;
    EXPECT_NEAR(got["low"].get<double>(), want.low, 0.01) << f.name;
    EXPECT_NEAR(got["high"].get<double>(), want.high, 0.01) << f.name;
    EXPECT_EQ(got["verdict"], want.low > 0 || want.high < 0 ? "real" : "within noise") << f.name;
  }

  // The figures that say why, per seed from the runner's lists and per player over the seeds.
  for (const json::Json* entry : {&v, &b}) {
    const json::Json& builder = (*entry)["cases"]["builder"];
    for (const auto& [seed, s] : builder["seeds"].items()) {
      EXPECT_EQ(s["first_purchase_s"], s["purchases"][0][0]) << seed;
      double longest = 0, early = 0;
      for (const json::Json& w : s["waits"]) {
        double start = w[0].get<double>(), seconds = w[1].get<double>();
        longest = std::max(longest, seconds);
        if (start < 300) early = std::max(early, std::min(start + seconds, 300.0) - start);
      }
      EXPECT_NEAR(s["longest_wait_s"]["all"].get<double>(), longest, 0.01) << seed;
      EXPECT_NEAR(s["longest_wait_s"]["first_5_min"].get<double>(), early, 0.01) << seed;
      double minutes = s["simulated_seconds"].get<double>() / 60, earned = 0;
      for (const auto& [source, perMinute] : s["sources"].items()) earned += perMinute.get<double>() * minutes;
      EXPECT_NEAR(earned, s["coins_earned"].get<double>(), 1.0) << seed;
      EXPECT_NEAR(s["purchases_per_min"].get<double>(), s["purchases"].size() / minutes, 0.01) << seed;
    }
    const json::Json& f = builder["figures"];
    for (const char* name : {"first_purchase_s", "longest_wait_s", "first_session_s", "purchases_per_min", "sources",
                             "sinks", "diamonds", "funnel", "difficulty"})
      EXPECT_TRUE(f.contains(name)) << name;
    EXPECT_EQ(f["funnel"][0][0], 1);
    EXPECT_EQ(f["funnel"][0][1], 1.0) << "every run toward wave 1 gets there";
    EXPECT_GE(f["funnel"][0][2].get<int>(), 3) << "the first runs of the three seeds at least";
    // Wave 1 at full strength: its enemies' health over one level-0 hero's fire.
    const json::Json& wave1 = f["difficulty"][0];
    EXPECT_NEAR(wave1[3].get<double>(), wave1[1].get<double>() / wave1[2].get<double>(), 0.01);
    EXPECT_EQ((*entry)["robustness"].size(), 2u);
  }
  // Enemies a fifth tougher take a fifth more of the first hero's fire in the first wave.
  EXPECT_NEAR(v["cases"]["builder"]["figures"]["difficulty"][0][3].get<double>(),
              1.2 * b["cases"]["builder"]["figures"]["difficulty"][0][3].get<double>(), 0.01);

  std::string page = ReadText(out / "index.html");
  EXPECT_NE(page.find("<b>Base</b> (<code>--against</code>): <code>" + base.string()), std::string::npos);
  EXPECT_NE(page.find("Differences that are real"), std::string::npos);
}

TEST(BalanceReport, SweepsAContentFieldOverItsValuesOnTheSameSeeds) {
  fs::path out = test::FreshFolder("balance-sweep") / "report";
  test::RunResult r =
      Balance("--out " + out.string() + " --sweep 'battle.json:enemies.*.health=x1,x1.2' --seeds 2 --seconds 120");
  ASSERT_EQ(r.code, 0) << r.out;
  json::Json summary = ReadJson(out / "summary.json");
  EXPECT_EQ(summary["sweep"]["values"], json::Json::parse(R"(["x1", "x1.2"])"));
  ASSERT_EQ(summary["contents"].size(), 2u);
  EXPECT_EQ(summary["contents"][1]["sweep_value"], "x1.2");
  // x1 plays the shipped content: its first wave is the shipped one, and x1.2's a fifth tougher.
  const json::Json& points = summary["sweep"]["figures"]["builder"]["first_run_waves"];
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1]["per_seed"].size(), 2u);
  auto firstWave = [&](int i) {
    return summary["contents"][i]["cases"]["builder"]["seeds"]["1"]["waves"][0][8].get<double>();
  };
  EXPECT_NEAR(firstWave(1), 1.2 * firstWave(0), 0.1);
  EXPECT_NE(ReadText(out / "index.html").find("Against the swept value"), std::string::npos);
}

TEST(BalanceReport, ABadFolderOrSweepIsRefusedWithAClearLine) {
  fs::path out = test::FreshFolder("balance-bad");
  const std::pair<std::string, std::string> cases[] = {
      {"--content " + out.string(), "is not a content folder"},
      {"--sweep 'battle.json:enemies.*.hp=x1.1'", "battle.json has no number at enemies.*.hp"},
      {"--sweep 'battle.json:enemies.*.health=x1.1,much'", "\"much\" is neither a number nor xFACTOR"},
      {"--sweep '../battle.json:health=2'", "is not FILE:PATH=V1,V2"},
      {"--sweep 'battle.json:enemies.*.health=x1.1' --against " + Content::DefaultFolder().string(),
       "do not go together"},
  };
  for (const auto& [args, line] : cases) {
    test::RunResult r = Balance("--out " + (out / "report").string() + " " + args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find(line), std::string::npos) << args << "\n" << r.out;
    EXPECT_FALSE(fs::exists(out / "report")) << args;
  }
}

}  // namespace
}  // namespace kg
