// The collector end to end, on each database: the program started as scripts do, batches posted over
// HTTP, and what it stored read back from the database itself. The PostgreSQL cases run under
// scripts/with-postgres.sh (ctest's collector_on_postgres), which starts a server for them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <cstdlib>
#include <thread>

#include "CollectorFixture.h"

namespace collector::test {
namespace {

// The six events of one short game, each with its own parameters.
Json AGame(const std::string& install, const std::string& session, long long firstSeq = 1) {
  Json batch = Json::array();
  long long seq = firstSeq;
  batch.push_back(Event("start_game", Json::object(), install, session, seq++, 0.0));
  batch.push_back(Event("start_wave", {{"wave_index", 0}, {"try", 0}}, install, session, seq++, 1.5));
  batch.push_back(Event("buy_unit", {{"unit_level", 0}}, install, session, seq++, 3.25));
  batch.push_back(Event("merge", {{"unit_level", 1}}, install, session, seq++, 9.0));
  batch.push_back(Event("lose_wave", {{"wave_index", 0}, {"try", 0}}, install, session, seq++, 40.0));
  batch.push_back(Event("replay_game", {{"count", 1}}, install, session, seq++, 41.0));
  return batch;
}

TEST_P(Collector, StoresAGoodBatchAsItWasSent) {
  Start();
  Json batch = AGame(Id(1), Id(2));
  batch[2]["flush"] = true;
  batch[3]["dropped"] = 7;
  auto r = Post(batch);
  ASSERT_TRUE(r) << process_->Log();
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(r->body, R"({"stored":6,"duplicates":0})");
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");

  Rows rows = db_->Query(
      "SELECT event, params, CASE WHEN flush THEN 1 ELSE 0 END, install, session, seq, utc_ms, game_time, version, "
      "content, dropped FROM events ORDER BY id");
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json& sent = batch[i];
    EXPECT_EQ(rows[i][0], sent["event"]);
    EXPECT_EQ(Json::parse(rows[i][1]), sent["params"]);
    EXPECT_EQ(rows[i][2], i == 2 ? "1" : "0");
    EXPECT_EQ(rows[i][3], Id(1));
    EXPECT_EQ(rows[i][4], Id(2));
    EXPECT_EQ(std::stoll(rows[i][5]), sent["seq"]);
    EXPECT_EQ(rows[i][6], "1767225600000");
    EXPECT_DOUBLE_EQ(std::stod(rows[i][7]), sent["game_time"].get<double>());
    EXPECT_EQ(rows[i][8], "0.1.0");
    EXPECT_EQ(rows[i][9], "9f86d081884c7d65");
    EXPECT_EQ(rows[i][10], i == 3 ? "7" : "0");
  }
  // The parameters keep the order the device sent them in.
  EXPECT_EQ(rows[1][1], R"({"wave_index":0,"try":0})");
}

TEST_P(Collector, TakesABeaconsPlainTextBodyAndAnEmptyBatch) {
  Start();
  auto r = Post(AGame(Id(1), Id(2)).dump(), "text/plain;charset=UTF-8");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  r = Post(std::string("[]"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, R"({"stored":0,"duplicates":0})");
  EXPECT_EQ(db_->Count(), 6);
}

TEST_P(Collector, CountsWhatWasAlreadyStoredAsDuplicatesAndStoresItOnce) {
  Start();
  Json game = AGame(Id(1), Id(2));
  ASSERT_EQ(Post(game)->status, 200);
  auto again = Post(game);  // a device that lost the answer sends the batch again
  EXPECT_EQ(nlohmann::json::parse(again->body), nlohmann::json::parse(R"({"stored": 0, "duplicates": 6})"));

  // Old and new in one batch, and one event twice in it; the same seq in another session is new.
  Json mixed = Json::array({game[0], AGame(Id(1), Id(2), 7)[0], AGame(Id(1), Id(2), 7)[0], AGame(Id(1), Id(3))[0]});
  auto r = Post(mixed);
  EXPECT_EQ(r->body, R"({"stored":2,"duplicates":2})");
  EXPECT_EQ(db_->Count(), 8);
}

struct RefusalCase {
  const char* what;
  int status;
  std::function<std::string(Json)> body;  // made from a good batch of one game
  const char* field = "";                 // the field the answer must name
  const char* event = "merge";            // the event it names for a 422; null: not checked
};

TEST_P(Collector, RefusesABadBatchWholeAndSaysWhy) {
  const std::vector<RefusalCase> cases = {
      {"not JSON", 400, [](Json b) { return b.dump().substr(0, 40); }},
      {"an object, not a list", 400, [](Json b) { return b[0].dump(); }},
      {"a list of numbers", 400, [](Json) { return std::string("[1, 2]"); }},
      {"over 1000 events", 413,
       [](Json) {
         Json big = Json::array();
         for (int i = 0; i < 1001; ++i) big.push_back(Event("start_game", Json::object(), Id(1), Id(2), i + 1));
         return big.dump();
       }},
      {"over 1 MiB", 413, [](Json b) { return b.dump() + std::string(1024 * 1024, ' '); }},
      {"an unknown event", 422,
       [](Json b) {
         b[3]["event"] = "win_wave";
         return b.dump();
       },
       "event", "win_wave"},
      {"a missing parameter", 422,
       [](Json b) {
         b[3]["params"].erase("unit_level");
         return b.dump();
       },
       "params.unit_level"},
      {"an extra parameter", 422,
       [](Json b) {
         b[3]["params"]["gold"] = 5;
         return b.dump();
       },
       "params.gold"},
      {"a parameter that is no integer", 422,
       [](Json b) {
         b[3]["params"]["unit_level"] = 1.5;
         return b.dump();
       },
       "params.unit_level"},
      {"a parameter given as text", 422,
       [](Json b) {
         b[3]["params"]["unit_level"] = "1";
         return b.dump();
       },
       "params.unit_level"},
      {"a parameter beyond 32 bits", 422,
       [](Json b) {
         b[3]["params"]["unit_level"] = 1LL << 40;
         return b.dump();
       },
       "params.unit_level"},
      {"params missing", 422,
       [](Json b) {
         b[3].erase("params");
         return b.dump();
       },
       "params"},
      {"a missing context field", 422,
       [](Json b) {
         b[3].erase("session");
         return b.dump();
       },
       "session"},
      {"an extra field", 422,
       [](Json b) {
         b[3]["name"] = "Ann";
         return b.dump();
       },
       "name"},
      {"an install that is no id", 422,
       [](Json b) {
         b[3]["install"] = "ABCDEF";
         return b.dump();
       },
       "install"},
      {"seq 0", 422,
       [](Json b) {
         b[3]["seq"] = 0;
         return b.dump();
       },
       "seq"},
      {"flush as a number", 422,
       [](Json b) {
         b[3]["flush"] = 1;
         return b.dump();
       },
       "flush"},
      {"negative game time", 422,
       [](Json b) {
         b[3]["game_time"] = -1;
         return b.dump();
       },
       "game_time"},
      {"utc_ms as text", 422,
       [](Json b) {
         b[3]["utc_ms"] = "now";
         return b.dump();
       },
       "utc_ms"},
      {"a long version", 422,
       [](Json b) {
         b[3]["version"] = std::string(33, '1');
         return b.dump();
       },
       "version"},
      {"a content hash that is no hex", 422,
       [](Json b) {
         b[3]["content"] = "zz";
         return b.dump();
       },
       "content"},
      {"a negative drop count", 422,
       [](Json b) {
         b[3]["dropped"] = -2;
         return b.dump();
       },
       "dropped"},
      {"a version with a line break", 422,
       [](Json b) {
         b[3]["version"] = "0.1\n";
         return b.dump();
       },
       "version"},
      {"text that is not UTF-8", 400,
       [](Json b) {
         std::string text = b.dump();
         return text.replace(text.find("\"merge\""), 7, "\"m\xff\xfe\"");
       }},
      // Cut short for the answer in the middle of a character.
      {"a long unknown event name", 422,
       [](Json b) {
         std::string name;
         for (int i = 0; i < 40; ++i) name += "\u20ac";  // three bytes each: 64 bytes end inside one
         b[3]["event"] = name;
         return b.dump();
       },
       "event", nullptr},
      {"lists nested deep", 400, [](Json) { return std::string(200000, '[') + std::string(200000, ']'); }},
  };
  Start();
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Post(c.body(AGame(Id(1), Id(2))));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    Json answer = Json::parse(r->body, nullptr, false);
    ASSERT_TRUE(answer.contains("error")) << r->body;
    if (c.status == 422) {
      EXPECT_EQ(answer["index"], 3);
      if (c.event) {
        EXPECT_EQ(answer["event"], c.event);
      }
      EXPECT_EQ(answer["field"], c.field);
      std::string message = answer["error"];
      EXPECT_NE(message.find("event 3"), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  }
  auto r = Post(AGame(Id(1), Id(2)).dump(), "application/x-www-form-urlencoded");
  EXPECT_EQ(r->status, 415);
  EXPECT_EQ(db_->Count(), 0) << "a refused batch stored some of its events";
}

TEST_P(Collector, AnswersThePagesPreflight) {
  Start();
  httplib::Client client("127.0.0.1", process_->Port());
  auto r = client.Options("/v1/events", {{"Origin", "http://192.0.2.1:8080"},
                                         {"Access-Control-Request-Method", "POST"},
                                         {"Access-Control-Request-Headers", "content-type"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 204);
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
}

TEST_P(Collector, LimitsAFloodFromOneInstallAndNoOther) {
  Start({"--rate", "1", "--burst", "1000"});
  auto batchOf = [](unsigned install, int count, int firstSeq) {
    Json b = Json::array();
    for (int i = 0; i < count; ++i) b.push_back(Event("start_game", Json::object(), Id(install), Id(9), firstSeq + i));
    return b;
  };
  EXPECT_EQ(Post(batchOf(1, 990, 1))->status, 200);
  auto flood = Post(batchOf(1, 20, 991));
  ASSERT_TRUE(flood);
  EXPECT_EQ(flood->status, 429) << flood->body;
  EXPECT_GE(std::stoi(flood->get_header_value("Retry-After")), 1);
  // A batch from two installs is held back whole when one of them floods.
  Json both = batchOf(2, 5, 1);
  both.push_back(batchOf(1, 20, 991)[0]);
  both.push_back(batchOf(1, 20, 991)[19]);
  EXPECT_EQ(Post(both)->status, 200) << "a small batch within what is left passed";
  EXPECT_EQ(Post(batchOf(3, 30, 1))->status, 200);
  EXPECT_EQ(db_->Count(), 990 + 7 + 30);
}

// A socket to the collector that sends only what the test gives it.
int Connect(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ADD_FAILURE() << "cannot connect";
  return s;
}

std::string HalfARequest(const std::string& body) {
  return "POST /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, body.size() / 2);
}

TEST_P(Collector, DropsARequestThatNeverFinishes) {
  Start({"--read-timeout", "1"});
  int s = Connect(process_->Port());
  std::string half = HalfARequest(AGame(Id(1), Id(2)).dump());
  ASSERT_EQ(send(s, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
  // Meanwhile others are served.
  EXPECT_EQ(Post(AGame(Id(5), Id(6)))->status, 200);
  timeval wait{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string answer;
  char buffer[512];
  while (answer.find('}') == std::string::npos) {
    ssize_t n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(s);
  EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
  EXPECT_NE(answer.find("not sent whole within 1 s"), std::string::npos) << answer;
  EXPECT_EQ(db_->Count(), 6) << "only the finished batch is stored";
}

TEST_P(Collector, StoppedInTheMiddleOfABatchLosesAndDuplicatesNothing) {
  Start();
  std::vector<Json> batches;
  for (unsigned device = 1; device <= 40; ++device) batches.push_back(AGame(Id(device), Id(1000 + device)));
  for (std::size_t i = 0; i < 10; ++i) ASSERT_EQ(Post(batches[i])->status, 200);
  // One batch half sent, others posted from a second thread, and the collector killed among them.
  int s = Connect(process_->Port());
  std::string half = HalfARequest(batches[10].dump());
  send(s, half.data(), half.size(), 0);
  std::thread sender([&] {
    for (std::size_t i = 11; i < batches.size(); ++i) Post(batches[i]);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  process_->Kill();
  sender.join();
  close(s);

  // Each batch is in the database whole or not at all.
  for (const Json& batch : batches) {
    long n = std::stol(db_->Query("SELECT count(*) FROM events WHERE install = '" +
                                  batch[0]["install"].get<std::string>() + "'")[0][0]);
    EXPECT_TRUE(n == 0 || n == 6) << batch[0]["install"] << " has " << n << " of its 6 events";
  }
  long before = db_->Count();
  EXPECT_GE(before, 60);
  EXPECT_LT(before, 240) << "the half-sent batch was stored";

  // Started again on the same database, the devices send every batch again.
  Start();
  std::size_t stored = 0, duplicates = 0;
  for (const Json& batch : batches) {
    auto r = Post(batch);
    ASSERT_EQ(r->status, 200) << r->body;
    Json answer = Json::parse(r->body);
    stored += answer["stored"].get<std::size_t>();
    duplicates += answer["duplicates"].get<std::size_t>();
  }
  EXPECT_EQ(duplicates, static_cast<std::size_t>(before));
  EXPECT_EQ(stored + duplicates, 240u);
  EXPECT_EQ(db_->Count(), 240);
  EXPECT_EQ(db_->Query("SELECT count(*) FROM (SELECT DISTINCT install, session, seq FROM events) AS d")[0][0], "240");
}

TEST_P(Collector, StopsCleanlyOnTermAndKeepsWhatItStored) {
  Start();
  ASSERT_EQ(Post(AGame(Id(1), Id(2)))->status, 200);
  int status = process_->Stop(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << process_->Log();
  Start();
  EXPECT_EQ(Json::parse(Post(AGame(Id(1), Id(2)))->body)["duplicates"], 6);
  EXPECT_EQ(db_->Query("SELECT version FROM schema_version"), Rows{{"1"}});
}

TEST_P(Collector, RefusesADatabaseFromANewerCollector) {
  Start();
  process_->Stop();
  if (GetParam() == Backend::Sqlite) {
    sqlite3* db = nullptr;
    sqlite3_open(db_->Target().c_str(), &db);
    sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  } else {
    Database::Exec(db_->Target(), "UPDATE schema_version SET version = 99");
  }
  try {
    Start();
    ADD_FAILURE() << "the collector started on a database it does not know";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("has schema version 99"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Collector, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Postgres, Collector, ::testing::Values(Backend::Postgres), BackendName);

// ---- Databases that cannot be used ----

std::string RunCollector(const std::string& args, int& code) {
  std::string command = std::string(KEELGUARD_COLLECTOR) + " " + args + " --port 0 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  code = WEXITSTATUS(status);
  return out;
}

TEST(CollectorStart, SaysWhyADatabaseCannotBeOpenedAndExits) {
  fs::path dir = kg::test::FreshFolder("collector-bad-db");
  std::ofstream(dir / "not-a-db")
      << "these are not the pages of a database, but a text file long enough to look like one";
  struct Case {
    std::string args;
    std::string says;
    int code;
  };
  const std::vector<Case> cases = {
      {"--db " + (dir / "missing" / "events.db").string(), "cannot open the SQLite database", 1},
      {"--db " + (dir / "not-a-db").string(), "not a database", 1},
      {"--db postgresql://kg:secret@127.0.0.1:1/none", "cannot connect to the PostgreSQL database", 1},
      {"", "--db is required", 2},
      {"--db x.db --rate -3", "--rate", 2},
  };
  for (const Case& c : cases) {
    int code = 0;
    std::string out = RunCollector(c.args, code);
    EXPECT_EQ(code, c.code) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
    EXPECT_EQ(out.find("secret"), std::string::npos) << "a password was shown: " << out;
    EXPECT_EQ(out.find("collecting at"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace collector::test
