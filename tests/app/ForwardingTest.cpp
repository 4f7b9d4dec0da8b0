// The analytics forwarder against a real collector on SQLite: the runner's events arrive once, in
// order, with their context; they wait on the device while the collector is away or never answers,
// and arrive when it is back, within the run or at the next start; batches leave by count, by time and
// at a flush; a batch sent again is stored once; a refused event goes alone; SHARE STATS off sends and
// keeps nothing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunnerProcess.h"
#include "TestHost.h"
#include "app/Runner.h"
#include "collector/CollectorProcess.h"
#include "platform/data/Json.h"
#include "platform/services/AnalyticsForwarder.h"

namespace kg {
namespace {

namespace fs = std::filesystem;
using collector::test::CollectorProcess;
using test::RunKeelguard;

// One stored event. Rows fills it by position, so the order of the members here is the order of
// the values there; a member added or moved must change both. It is not the column order of the
// query: flush is column 2 but comes eighth here.
struct Row {
  std::string event, params, install, session;
  long long seq = 0, utcMs = 0, dropped = 0;
  bool flush = false;
  double gameTime = 0;
  std::string version, content;
};

// Every stored event, in the order of arrival.
std::vector<Row> Rows(const fs::path& db) {
  std::vector<Row> rows;
  sqlite3* handle = nullptr;
  // Read-only, so that looking at the database never creates it. A failed open still hands back a
  // handle, which has to be closed; the empty result then reads as "nothing stored yet" to the
  // tests that poll.
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return rows;
  }
  sqlite3_stmt* query = nullptr;
  // A failed prepare, say for a table that is not there yet, leaves the query null: the loop below
  // is skipped and finalizing null does nothing.
  sqlite3_prepare_v2(handle,
                     "SELECT event, params, flush, install, session, seq, utc_ms, game_time, version, content, "
                     "COALESCE(dropped, 0) FROM events ORDER BY id",
                     -1, &query, nullptr);
  // Copies the text at once, since SQLite's pointer lasts only until the next step or the
  // finalize.
  auto text = [&](int column) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
  };
  while (query && sqlite3_step(query) == SQLITE_ROW)
    rows.push_back({text(0), text(1), text(3), text(4), sqlite3_column_int64(query, 5), sqlite3_column_int64(query, 6),
                    sqlite3_column_int64(query, 10), sqlite3_column_int(query, 2) != 0, sqlite3_column_double(query, 7),
                    text(8), text(9)});
  sqlite3_finalize(query);
  sqlite3_close(handle);
  return rows;
}

// Waits (up to 20 s) for `done`, calling `between` meanwhile.
bool Eventually(const std::function<bool()>& done, const std::function<void()>& between = {}) {
  // The steady clock keeps the limit at 20 s even when the system's time is set meanwhile.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    // Asked before "between" is called, so a condition that already holds triggers no further
    // action.
    if (done()) return true;
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

// The whole file as text. A missing file gives an empty string and no error, so callers see it as
// a search that finds nothing or a text that is no queue.
std::string Text(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

// Counts events, one per line; the newline that ends the last line adds none.
size_t Lines(const fs::path& file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// The events a queue file holds; -1 when there is none.
long long Queued(const fs::path& file) {
  // A text that does not parse or is not an object gives -1 as well. So 0 means more than "nothing
  // waits": the file is there, readable, and holds an empty list.
  auto queue = json::Parse(Text(file));
  return queue && queue->is_object() ? static_cast<long long>(queue->at("events").size()) : -1;
}

// Lower-case hex digits only, and exactly this many: 32 for the install and the session, 16 for
// the content.
bool IsId(const std::string& id, size_t length = 32) {
  return id.size() == length && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A collector on its own SQLite file in `dir`.
struct Collector {
  fs::path db;
  std::unique_ptr<CollectorProcess> process;
  // Port 0 passes no --port, and the process is asked for its port afterwards; a fixed port is for
  // a collector that has to appear where a forwarder already looks. The folder is made first
  // because both the database and the log go into it.
  explicit Collector(const fs::path& dir, int port = 0) : db(dir / "events.db") {
    fs::create_directories(dir);
    std::vector<std::string> args{"--db", db.string()};
    if (port) args.insert(args.end(), {"--port", std::to_string(port)});
    process = std::make_unique<CollectorProcess>(args, dir / "collector.log");
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(process->Port()); }
};

// A port where nothing listens: one a collector had a moment ago.
int FreePort(const fs::path& dir) { return Collector(dir / "probe").process->Port(); }

std::string Folders(const fs::path& dir) {
  return "--headless --data " + (dir / "data").string() + " --config " + (dir / "config").string();
}

// Sharing is off for a new player, so a test that wants events sent calls this before the first
// start. It replaces the whole file: called after a run, it would also wipe the install id kept
// there.
void ShareStats(const fs::path& dir) {
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "preferences.json") << R"({"share_stats":1})";
}

// The bot's run writes its events to a file and sends them to the collector. The file is the
// measure: line n must equal stored row n, and then a second short run shows what carries over to
// the next start.
TEST(Forwarding, TheRunnersEventsArriveOnceInOrderWithTheirContext) {
  fs::path dir = test::FreshFolder("forward-run");
  Collector collector(dir);
  ShareStats(dir);
  // In milliseconds of the system clock, the unit and clock the rows' utcMs is compared in.
  auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  test::RunResult r = RunKeelguard(Folders(dir) + " --bot --seconds 400 --analytics " +
                                   (dir / "events.jsonl").string() + " --collector " + collector.Url());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;

  std::vector<Row> rows = Rows(collector.db);
  std::ifstream lines(dir / "events.jsonl");
  size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    // An assert and not an expect, because the lines below index rows[n].
    ASSERT_LT(n, rows.size()) << "not every event of the file arrived";
    auto sent = json::Parse(line);
    EXPECT_EQ(rows[n].event, sent->at("event").get<std::string>());
    // Compared as text, so the order of the keys and the spelling of the numbers count too.
    EXPECT_EQ(rows[n].params, sent->at("params").dump()) << "the event's own parameters, unchanged";
    // Numbering starts at 1 in a fresh folder: the file's first line, n = 0, must have seq 1.
    EXPECT_EQ(rows[n].seq, static_cast<long long>(n + 1));
    EXPECT_EQ(rows[n].install, rows[0].install);
    EXPECT_EQ(rows[n].session, rows[0].session);
    if (n > 0) {
      EXPECT_GE(rows[n].gameTime, rows[n - 1].gameTime);
    }
    EXPECT_GE(rows[n].utcMs, before);
  }
  // Without this an empty file would pass the loop unchecked, and rows[0] and rows.back() below
  // would not exist.
  ASSERT_GT(n, 10u) << "a bot game of 400 s sends more";
  EXPECT_EQ(rows.size(), n) << "each event once";
  EXPECT_TRUE(IsId(rows[0].install) && IsId(rows[0].session) && rows[0].install != rows[0].session);
  EXPECT_TRUE(IsId(rows[0].content, 16)) << rows[0].content;
  EXPECT_EQ(rows[0].version, KEELGUARD_VERSION);
  EXPECT_GT(rows.back().gameTime, 300);
  // Expects 0 and not -1: the queue file stays after all is sent, with an empty list.
  EXPECT_EQ(Queued(dir / "data" / kQueueFile), 0) << "nothing waits after a run with the collector up";

  // The install is the one kept in the preferences; the next start is a new session, numbered on.
  auto prefs = json::Parse(Text(dir / "config" / "preferences.json"));
  std::string install;
  // Each preference is an int that carries 32 bits of the id. Read as unsigned and padded to eight
  // hex digits, 1 gives 00000001 and -1 gives ffffffff; the parts joined in the order of the keys
  // are the id. The ninth char is for the closing NUL.
  for (const char* key : kInstallPreferences) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(prefs->at(key).get<int>()));
    install += part;
  }
  EXPECT_EQ(install, rows[0].install);
  fs::path second = dir / "second.jsonl";
  // Same folders, so the same install and queue, but another events file, so that its lines count
  // this run's events alone.
  ASSERT_EQ(
      RunKeelguard(Folders(dir) + " --frames 10 --collector " + collector.Url() + " --analytics " + second.string())
          .code,
      0);
  rows = Rows(collector.db);
  ASSERT_EQ(rows.size(), n + Lines(second));
  EXPECT_EQ(rows[n].event, "start_game");
  // The numbering belongs to the install and not to the session: after n events the new session
  // begins at n + 1.
  EXPECT_EQ(rows[n].seq, static_cast<long long>(n + 1));
  EXPECT_EQ(rows[n].install, rows[0].install);
  EXPECT_NE(rows[n].session, rows[0].session);
}

// Runs the engine inside the test, with no collector at first, then starts one on the very port
// the forwarder has been trying.
TEST(Forwarding, EventsWaitWhileTheCollectorIsAwayAndArriveOnceWhenItIsBack) {
  fs::path dir = test::FreshFolder("forward-away");
  // Picked before there is a collector, because the forwarder is given its address first.
  int port = FreePort(dir);
  test::TestHost host(dir);
  Engine& engine = host.engine();
  fs::path queue = host.DataDir() / kQueueFile;
  engine.analytics().Forward({"http://127.0.0.1:" + std::to_string(port), queue, "1.4", "abc"}, engine.clock(),
                             engine.log());
  // Needed before the first Send: what is sent while sharing is off is neither queued nor
  // numbered.
  engine.analytics().SetSharing(true);
  for (int wave = 1; wave <= 3; ++wave)
    engine.analytics().Send("start_wave", {{"wave_index", wave}, {"try", 1}}, false);
  engine.analytics().Send("lose_wave", {{"wave_index", 3}, {"try", 1}}, true);
  // The flush tries at once and fails: said once, and the events wait in the queue file.
  ASSERT_TRUE(Eventually([&] { return !host.Errors().empty(); }, [&] { engine.analytics().Flush(); }));
  EXPECT_NE(host.Errors()[0].find("does not take events"), std::string::npos) << host.Errors()[0];
  // However many flushes the wait above made, the four events are still there, none lost and none
  // doubled.
  EXPECT_EQ(Queued(queue), 4);

  // From here on the test neither sends nor flushes, so the events can arrive only by the
  // forwarder's own retry.
  Collector collector(dir, port);
  ASSERT_TRUE(Eventually([&] { return Rows(collector.db).size() >= 4; })) << "the retry reaches the collector";
  std::vector<Row> rows = Rows(collector.db);
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seq, static_cast<long long>(i + 1));
  EXPECT_EQ(rows[3].event, "lose_wave");
  EXPECT_EQ(rows[0].params, R"({"wave_index":1,"try":1})");
  // Waited for and not checked at once, since a row can be seen in the database before the
  // forwarder has heard back and emptied its file.
  EXPECT_TRUE(Eventually([&] { return Queued(queue) == 0; }));
  EXPECT_EQ(host.Errors().size(), 1u) << "the trouble was said once";
}

// Three runs on one set of folders: the first finds no collector, the second delivers what waited,
// the third starts from a copy of the old queue and must not store it twice.
TEST(Forwarding, AQueueLeftByAnEarlierRunIsSentAtTheNextStartAndASecondCopyIsStoredOnce) {
  fs::path dir = test::FreshFolder("forward-restart");
  ShareStats(dir);
  fs::path queue = dir / "data" / kQueueFile;
  test::RunResult away =
      RunKeelguard(Folders(dir) + " --bot --seconds 120 --collector http://127.0.0.1:" + std::to_string(FreePort(dir)));
  EXPECT_EQ(away.code, 0) << "a collector that is away never stops the game\n" << away.out;
  EXPECT_NE(away.out.find("does not take events"), std::string::npos) << away.out;
  long long waiting = Queued(queue);
  ASSERT_GT(waiting, 2);
  // Taken before the next run, which empties the queue.
  fs::copy_file(queue, dir / "queue-copy.json");

  Collector collector(dir);
  // Runs ten frames and returns how many events that run made itself, read from a file of its own
  // name.
  auto run = [&](const std::string& name) {
    fs::path events = dir / (name + ".jsonl");
    test::RunResult r =
        RunKeelguard(Folders(dir) + " --frames 10 --collector " + collector.Url() + " --analytics " + events.string());
    EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
    return Lines(events);
  };
  size_t sent = run("back");
  std::vector<Row> rows = Rows(collector.db);
  ASSERT_EQ(rows.size(), static_cast<size_t>(waiting) + sent) << "what waited, and this run's own";
  // The old events come first and the new run numbers on after them, so seq follows the order of
  // arrival across both sessions.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seq, static_cast<long long>(i + 1));
  // The events that waited keep the session they were made in.
  EXPECT_NE(rows.front().session, rows.back().session);
  EXPECT_EQ(Queued(queue), 0);

  // As if the device had never heard that the collector had them: it sends them again.
  fs::copy_file(dir / "queue-copy.json", queue, fs::copy_options::overwrite_existing);
  // The copy puts back next_seq as well, so this run gives its events numbers that the run "back"
  // has already used. They must still be stored as new, so install and seq alone cannot mark a
  // duplicate.
  sent = run("again");
  EXPECT_EQ(Rows(collector.db).size(), rows.size() + sent) << "only this run's own events are new";
}

TEST(Forwarding, ACollectorThatNeverAnswersLeavesTheGamePlaying) {
  fs::path dir = test::FreshFolder("forward-silent");
  ShareStats(dir);
  // A listener that takes connections and never reads or answers them.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind picks a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
  // The system completes connections into this backlog without any accept call, so the forwarder
  // does connect and then waits for an answer that never comes.
  ASSERT_EQ(listen(silent, 16), 0);
  // Reads back the port that bind picked.
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
  test::RunResult r = RunKeelguard(Folders(dir) + " --bot --seconds 120 --report --collector http://127.0.0.1:" +
                                   std::to_string(ntohs(address.sin_port)));
  // Kept open until the run is over; closed sooner, connections would be refused instead of left
  // waiting.
  close(silent);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("report {"), std::string::npos) << "the game played to its end\n" << r.out;
  EXPECT_NE(r.out.find("does not take events"), std::string::npos) << r.out;
  EXPECT_GT(Queued(dir / "data" / kQueueFile), 2) << "the events wait for the next start";
}

// The counts are of the whole table and add up: 3 + 1 = 4 by the flush, + 20 = 24 by the full
// batch, + 2 = 26 by time.
TEST(Forwarding, ABatchLeavesWhenItsEventsHaveWaitedAFlushSendsAtOnce) {
  fs::path dir = test::FreshFolder("forward-batch");
  Collector collector(dir);
  test::TestHost host(dir);
  Engine& engine = host.engine();
  engine.analytics().Forward({collector.Url(), host.DataDir() / kQueueFile, "1.4", "abc"}, engine.clock(),
                             engine.log());
  engine.analytics().SetSharing(true);
  for (int level = 0; level < 3; ++level) engine.analytics().Send("buy_unit", {{"unit_level", level}}, false);
  // Long enough for a batch sent at once to show, and well short of the 5 s after which a few
  // events leave anyway.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Rows(collector.db).size(), 0u) << "three events wait for more, or for 5 s";
  // The flush takes along the three that were waiting, hence four rows and not one.
  engine.analytics().Send("merge", {{"unit_level", 1}}, true);
  ASSERT_TRUE(Eventually([&] { return Rows(collector.db).size() == 4; }));
  for (int i = 0; i < 20; ++i) engine.analytics().Send("buy_unit", {{"unit_level", 0}}, false);
  EXPECT_TRUE(Eventually([&] { return Rows(collector.db).size() == 24; })) << "twenty waiting make a batch";
  for (int i = 0; i < 2; ++i) engine.analytics().Send("buy_unit", {{"unit_level", 0}}, false);
  EXPECT_TRUE(Eventually([&] { return Rows(collector.db).size() == 26; })) << "and a few leave after a while";
}

// Two halves: a new player's run through the runner, where sharing was never on, then an engine in
// the test whose sharing is switched off with events waiting.
TEST(Forwarding, WithShareStatsOffNothingLeavesAndWhatWaitedIsGone) {
  fs::path dir = test::FreshFolder("forward-off");
  Collector collector(dir);
  // A new player: the switch is off.
  test::RunResult r = RunKeelguard(Folders(dir) + " --bot --seconds 60 --collector " + collector.Url());
  EXPECT_NE(r.out.find("SHARE STATS is off"), std::string::npos) << r.out;
  EXPECT_EQ(Rows(collector.db).size(), 0u);
  // Not even an empty queue file is made.
  EXPECT_FALSE(fs::exists(dir / "data" / kQueueFile));
  EXPECT_EQ(Text(dir / "config" / "preferences.json").find("install_id"), std::string::npos)
      << "no id is made for a player who does not share";

  // Turned off while events wait for a collector that is away: they are dropped, numbering kept.
  fs::path away = dir / "away";
  // In a folder of its own, so that neither preferences nor queue come from the first half.
  test::TestHost host(away);
  // Nobody listens on the port used here, so the forwarder may log an error that is not this
  // half's concern.
  host.AllowErrors();
  Engine& engine = host.engine();
  fs::path queue = host.DataDir() / kQueueFile;
  engine.analytics().Forward({"http://127.0.0.1:" + std::to_string(FreePort(dir)), queue, "1.4", "abc"}, engine.clock(),
                             engine.log());
  engine.analytics().SetSharing(true);
  for (int i = 0; i < 3; ++i) engine.analytics().Send("start_game", {}, false);
  // The events must be on disk before the switch goes off, or the emptying would not be tested.
  ASSERT_TRUE(Eventually([&] { return Queued(queue) == 3; }));
  engine.analytics().SetSharing(false);
  // Sent with a flush and still dropped, as sharing is off.
  engine.analytics().Send("start_game", {}, true);
  ASSERT_TRUE(Eventually([&] { return Queued(queue) == 0; }));
  // The three dropped events had used 1 to 3, and the one sent while off took no number, so the
  // next is 4.
  EXPECT_EQ(json::Parse(Text(queue))->at("next_seq"), 4);
  EXPECT_NE(Text(away / "config" / "preferences.json").find("\"share_stats\":0"), std::string::npos);
}

TEST(Forwarding, ADamagedQueueFileIsKeptAsideAndARefusedEventGoesAlone) {
  fs::path dir = test::FreshFolder("forward-damaged");
  Collector collector(dir);
  ShareStats(dir);
  fs::create_directories(dir / "data");
  // Cut off inside the list, as a write that never finished would leave it. The stream is a
  // temporary, closed at the end of the statement, so the run sees the full text.
  std::ofstream(dir / "data" / kQueueFile) << "{\"next_seq\": 3, \"events\": [";
  test::RunResult r = RunKeelguard(Folders(dir) + " --frames 10 --collector " + collector.Url());
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("cannot be read"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "data" / (std::string(kQueueFile) + ".unreadable-1")));
  std::vector<Row> rows = Rows(collector.db);
  ASSERT_EQ(rows.size(), 2u) << "the run's start_game and start_wave";

  // A queue that holds one event the collector refuses, before a good one: only that one is lost.
  json::Json good = {{"event", "merge"},
                     {"params", {{"unit_level", 2}}},
                     {"flush", false},
                     {"install", rows[0].install},
                     {"session", rows[0].session},
                     {"seq", 4},
                     {"utc_ms", rows[0].utcMs},
                     {"game_time", 1.5},
                     {"version", "0.1.0"},
                     {"content", rows[0].content}};
  // Differs from the good event only in its name and number, so the name is what the collector
  // refuses.
  json::Json bad = good;
  bad["event"] = "jump";
  bad["seq"] = 3;
  // The bad event comes first, so a forwarder that gave up on the whole batch, or stuck at its
  // head, would never deliver the good one. next_seq follows the last number used, 4.
  json::Json file = {{"next_seq", 5}, {"events", json::Json::array({bad, good})}};
  std::ofstream(dir / "data" / kQueueFile) << file.dump();
  r = RunKeelguard(Folders(dir) + " --frames 10 --collector " + collector.Url());
  EXPECT_NE(r.out.find("refused an event (HTTP 422"), std::string::npos) << r.out;
  rows = Rows(collector.db);
  // Two from the first run, the merge, and the two of this start; "jump" is not stored.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2].event, "merge");
  EXPECT_EQ(rows[3].event, "start_game");
  // The number comes from the file's next_seq, though the database had only reached 2 before this
  // run.
  EXPECT_EQ(rows[3].seq, 5);
}

}  // namespace
}  // namespace kg
