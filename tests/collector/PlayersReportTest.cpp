// The players' report on a small database made by the collector: three installs whose figures are
// worked out by hand below, posted out of order; and a balance report's bots beside them.
#include <fstream>

#include "CollectorFixture.h"

namespace collector::test {
namespace {

class PlayersReport : public Collector {
 protected:
  // scripts/players.sh with these arguments; its summary.json, or null when it wrote none.
  nlohmann::json Report(const std::string& args, int* code = nullptr) {
    out_ = kg::test::FreshFolder("players-" + name_) / "report";
    std::string command = std::string(KEELGUARD_SCRIPTS) + "/players.sh --db '" + db_->Target() + "' --out " +
                          out_.string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output_.append(buffer, n);
    int status = pclose(pipe);
    if (code) *code = WEXITSTATUS(status);
    std::ifstream file(out_ / "summary.json");
    return file ? nlohmann::json::parse(file) : nlohmann::json();
  }

  fs::path out_;
  std::string output_;
};

constexpr long long kT0 = 1767225600000;  // the device clock at each install's first start

Json At(Json event, double seconds) {
  event["utc_ms"] = kT0 + static_cast<long long>(seconds * 1000);
  event["game_time"] = seconds;
  return event;
}

// Install 1: two sessions, waves 1 to 3, a hero bought 15 s after the start, one merge to level 1, two
// runs lost (at waves 2 and 3), one replay. Install 2: one session, a merge to level 2 after 8 s, two
// runs lost at wave 1, two replays. Install 3: started once, nothing else.
Json Installs() {
  std::string a = Id(1), b = Id(2), c = Id(3);
  std::string a1 = Id(11), a2 = Id(12), b1 = Id(21), c1 = Id(31);
  auto wave = [](int index, int tries) { return Json{{"wave_index", index}, {"try", tries}}; };
  return Json::array({
      At(Event("start_game", Json::object(), a, a1, 1), 0),     At(Event("start_wave", wave(0, 0), a, a1, 2), 10),
      At(Event("buy_unit", {{"unit_level", 0}}, a, a1, 3), 15), At(Event("start_wave", wave(1, 0), a, a1, 4), 40),
      At(Event("merge", {{"unit_level", 1}}, a, a1, 5), 50),    At(Event("lose_wave", wave(1, 0), a, a1, 6), 70),
      At(Event("replay_game", {{"count", 1}}, a, a1, 7), 72),   At(Event("start_game", Json::object(), a, a2, 8), 1000),
      At(Event("start_wave", wave(2, 1), a, a2, 9), 1010),      At(Event("lose_wave", wave(2, 1), a, a2, 10), 1030),
      At(Event("start_game", Json::object(), b, b1, 1), 0),     At(Event("start_wave", wave(0, 0), b, b1, 2), 5),
      At(Event("merge", {{"unit_level", 2}}, b, b1, 3), 8),     At(Event("lose_wave", wave(0, 0), b, b1, 4), 20),
      At(Event("replay_game", {{"count", 1}}, b, b1, 5), 21),   At(Event("start_wave", wave(0, 1), b, b1, 6), 30),
      At(Event("lose_wave", wave(0, 1), b, b1, 7), 50),         At(Event("replay_game", {{"count", 2}}, b, b1, 8), 51),
      At(Event("start_game", Json::object(), c, c1, 1), 0),
  });
}

TEST_P(PlayersReport, GivesTheFiguresWorkedOutByHand) {
  Start();
  Json all = Installs();
  // Sent as devices do, in batches that arrive out of order.
  Json late = Json::array(), early = Json::array();
  for (std::size_t i = 0; i < all.size(); ++i) (i >= 7 && i < 14 ? early : late).push_back(all[i]);
  ASSERT_EQ(Post(early)->status, 200);
  ASSERT_EQ(Post(late)->status, 200);

  nlohmann::json s = Report("");
  ASSERT_FALSE(s.is_null()) << output_;
  const nlohmann::json& p = s["players"];
  EXPECT_EQ(p["events"], 19);
  EXPECT_EQ(p["installs"], 3);
  EXPECT_EQ(p["sessions"], 4);
  EXPECT_EQ(p["by_event"], nlohmann::json::parse(R"({"buy_unit": 1, "lose_wave": 4, "merge": 2, "replay_game": 3,
                                                     "start_game": 4, "start_wave": 5})"));
  // Highest waves 3, 1 and 0.
  EXPECT_EQ(p["funnel"], nlohmann::json::parse("[[1, 2, 0.667], [2, 1, 0.333], [3, 1, 0.333]]"));
  EXPECT_EQ(p["highest_wave"]["max"], 3);
  EXPECT_EQ(p["run_ends"], nlohmann::json::parse("[[1, 2, 0.5], [2, 1, 0.25], [3, 1, 0.25]]"));
  EXPECT_EQ(p["retries_per_install"]["mean"], 1.0);
  EXPECT_EQ(p["retries_per_install"]["max"], 2);
  EXPECT_EQ(p["retries_per_install"]["histogram"],
            nlohmann::json::parse("[[0, 1, 0.333], [1, 1, 0.333], [2, 1, 0.333]]"));
  EXPECT_EQ(p["merges_by_level"], nlohmann::json::parse("[[1, 1], [2, 1]]"));
  EXPECT_EQ(p["heroes_bought"]["total"], 1);
  EXPECT_EQ(p["heroes_bought"]["per_install"], 0.333);
  // Sessions of 72, 30, 51 and 0 seconds.
  EXPECT_EQ(p["session_seconds"]["count"], 4);
  EXPECT_EQ(p["session_seconds"]["mean"], 38.25);
  EXPECT_EQ(p["session_seconds"]["median"], 40.5);
  EXPECT_EQ(p["session_seconds"]["max"], 72.0);
  // 15 s and 8 s; the third install bought nothing.
  EXPECT_EQ(p["first_purchase_seconds"]["count"], 2);
  EXPECT_EQ(p["first_purchase_seconds"]["mean"], 11.5);
  EXPECT_EQ(p["first_purchase_seconds"]["installs_without"], 1);

  std::stringstream page;
  page << std::ifstream(out_ / "index.html").rdbuf();
  EXPECT_NE(page.str().find("Share of installs that reached each wave"), std::string::npos);
  EXPECT_NE(page.str().find("<svg"), std::string::npos);
}

TEST_P(PlayersReport, DrawsTheBotsOfABalanceReportBesideThePlayers) {
  Start();
  ASSERT_EQ(Post(Installs())->status, 200);
  // A balance report's summary.json with only a wave table for its one seed: [wave, run, start].
  fs::path bots = kg::test::FreshFolder("players-bots-" + name_);
  std::ofstream(bots / "summary.json") << R"({"seconds": 100, "contents": [{"cases": {"builder": {"seeds":
      {"1": {"waves": [[1, 0, 0], [2, 0, 10], [3, 0, 20], [1, 1, 30], [2, 1, 40]]}}}}}]})";
  nlohmann::json s = Report("--bots " + bots.string());
  ASSERT_FALSE(s.is_null()) << output_;
  const nlohmann::json& builder = s["bots"]["cases"]["builder"];
  EXPECT_EQ(builder["installs"], 1);
  EXPECT_EQ(builder["funnel"], nlohmann::json::parse("[[1, 1, 1.0], [2, 1, 1.0], [3, 1, 1.0]]"));
  EXPECT_EQ(builder["run_ends"], nlohmann::json::parse("[[3, 1, 1.0]]")) << "the first run was lost at wave 3";
  EXPECT_EQ(builder["retries_per_install"]["mean"], 1.0);
  ASSERT_EQ(s["notes"].size(), 1u);
  EXPECT_NE(s["notes"][0].get<std::string>().find("first_purchase_s"), std::string::npos);
  EXPECT_EQ(s["players"]["installs"], 3);
}

TEST_P(PlayersReport, SaysWhenThereIsNoDatabaseToRead) {
  Start();
  process_->Stop();
  db_ = std::make_unique<Database>(GetParam(), name_ + "-none");
  if (GetParam() == Backend::Sqlite) fs::remove(db_->Target());
  int code = 0;
  nlohmann::json s = Report("", &code);
  EXPECT_EQ(code, 2) << output_;
  EXPECT_TRUE(s.is_null());
  EXPECT_NE(output_.find("error: "), std::string::npos) << output_;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PlayersReport, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Postgres, PlayersReport, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace collector::test
