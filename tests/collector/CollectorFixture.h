// The fixture of the collector's tests: a fresh database of each backend (an SQLite file, or a new
// database on the server of scripts/with-postgres.sh), the collector started on it, batches posted to
// it, and what it stored read back from the database itself.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

#include "CollectorProcess.h"
#include "TempFolders.h"

namespace collector::test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::vector<std::string>>;

// Runs each collector test against a real database and checks the stored rows by reading that
// database directly, not by asking the collector. SetUp prepares the database and log path, Start
// launches the process on that database, and Post sends to the port the process reported, so Start
// must come before any Post. The backend is the test parameter, and Database hides the difference
// between the two behind one target string and one Query.
enum class Backend { Sqlite, Postgres };
inline void PrintTo(Backend b, std::ostream* out) { *out << (b == Backend::Sqlite ? "sqlite" : "postgres"); }

// A fresh, empty database of one backend, and a way to read it back.
class Database {
 public:
  // For SQLite only a path is chosen and no file is created here. For PostgreSQL the database is
  // created at once, and a missing server URL or a failed creation throws.
  explicit Database(Backend backend, const std::string& name) : backend_(backend) {
    if (backend == Backend::Sqlite) {
      target_ = (kg::test::FreshFolder("collector-" + name) / "events.db").string();
      return;
    }
    const char* server = std::getenv("KEELGUARD_POSTGRES_URL");
    if (!server) throw std::runtime_error("no KEELGUARD_POSTGRES_URL: run these through scripts/with-postgres.sh");
    std::string base = server;
    static int made = 0;
    // The process id keeps test processes running side by side apart, and the counter separates
    // databases within one process, as in kg_test_4321_1 and kg_test_4321_2.
    std::string db = "kg_test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    Exec(base, "CREATE DATABASE " + db);
    // Replaces everything after the last slash, so the server URL has to end in a database name.
    target_ = base.substr(0, base.rfind('/') + 1) + db;
  }

  const std::string& Target() const { return target_; }

  // Every value comes back as text, with SQL nulls as the word NULL. A database that cannot be
  // opened gives no rows and no exception.
  Rows Query(const std::string& sql) const {
    Rows rows;
    if (backend_ == Backend::Sqlite) {
      sqlite3* db = nullptr;
      // Read-only mode also means a missing file is an error and is not created by looking at it.
      if (sqlite3_open_v2(target_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char**) {
              auto& r = static_cast<Rows*>(out)->emplace_back();
              for (int i = 0; i < n; ++i) r.emplace_back(values[i] ? values[i] : "NULL");
              return 0;
            },
            &rows, nullptr);
      }
      // Needed even when opening failed, since SQLite usually hands out a handle then too.
      sqlite3_close(db);
      return rows;
    }
    PGconn* c = PQconnectdb(target_.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    for (int i = 0; i < PQntuples(r); ++i) {
      auto& row = rows.emplace_back();
      // PQgetvalue returns an empty string for a null, so nulls have to be asked for separately.
      for (int j = 0; j < PQnfields(r); ++j) row.emplace_back(PQgetisnull(r, i, j) ? "NULL" : PQgetvalue(r, i, j));
    }
    PQclear(r);
    PQfinish(c);
    return rows;
  }

  // Returns -1 when the table could not be read, which keeps that apart from an empty table's 0.
  long Count() const {
    Rows r = Query("SELECT count(*) FROM events");
    return r.empty() ? -1 : std::stol(r[0][0]);
  }

  static void Exec(const std::string& url, const std::string& sql) {
    PGconn* c = PQconnectdb(url.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    // Only statements that return no rows count as success. The message is copied because PQfinish
    // frees the connection's own text.
    std::string error = PQresultStatus(r) == PGRES_COMMAND_OK ? "" : PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
  }

 private:
  Backend backend_;
  std::string target_;
};

class Collector : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name contains a slash, as in Stores/sqlite, which would otherwise
    // split the folder name.
    for (char& c : name_) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    db_ = std::make_unique<Database>(GetParam(), name_);
    log_ = kg::test::FreshFolder("collector-log-" + name_) / "collector.log";
  }

  void Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--db", db_->Target()});
    // On a second call the new process is started before the old one is killed, unless the test
    // stopped it first.
    process_ = std::make_unique<CollectorProcess>(args, log_);
  }

  httplib::Result Post(const std::string& body, const std::string& type = "application/json") {
    httplib::Client client("127.0.0.1", process_->Port());
    client.set_read_timeout(10);
    return client.Post("/v1/events", body, type.c_str());
  }
  httplib::Result Post(const Json& batch) { return Post(batch.dump()); }

  std::string name_;
  std::unique_ptr<Database> db_;
  fs::path log_;
  // Declared last, so it is destroyed first and the collector is stopped before the other members
  // go.
  std::unique_ptr<CollectorProcess> process_;
};

// Goes through PrintTo, so test names end in sqlite or postgres.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return ::testing::PrintToString(info.param);
}

}  // namespace collector::test
