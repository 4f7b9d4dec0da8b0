// The SQLite backend: one connection, one writer at a time (a mutex), the write-ahead log so that a
// batch's commit costs no flush to disk until a checkpoint (a killed collector loses no committed
// batch; only a power cut of the machine may take the last ones), and prepared statements, so that a
// batch of a hundred events is one short transaction.
#include <sqlite3.h>

#include <memory>
#include <mutex>

#include "collector/Store.h"

namespace collector {
namespace {

const SchemaStep kSteps[] = {
    {1, {R"(CREATE TABLE events (
           id INTEGER PRIMARY KEY,
           event TEXT NOT NULL,
           params TEXT NOT NULL,
           flush INTEGER NOT NULL,
           install TEXT NOT NULL,
           session TEXT NOT NULL,
           seq INTEGER NOT NULL,
           utc_ms INTEGER NOT NULL,
           game_time REAL NOT NULL,
           version TEXT NOT NULL,
           content TEXT NOT NULL,
           dropped INTEGER NOT NULL DEFAULT 0,
           received_ms INTEGER NOT NULL,
           UNIQUE (install, session, seq)))"}},
};

constexpr const char* kInsert =
    "INSERT INTO events (event, params, flush, install, session, seq, utc_ms, game_time, version, content, dropped, "
    "received_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT (install, session, seq) DO NOTHING";

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

class SqliteStore final : public EventStore {
 public:
  explicit SqliteStore(const std::string& path) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK) Fail("cannot open the SQLite database " + path);
    sqlite3_busy_timeout(db_.get(), 5000);  // another collector on the same file waits its turn
    Exec("PRAGMA journal_mode = WAL", "cannot open the SQLite database " + path);
    Exec("PRAGMA synchronous = NORMAL", "cannot set up the SQLite database " + path);
    Upgrade();
    insert_ = Prepare(kInsert);
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
  }

  StoreResult Store(std::span<const Event> events, std::int64_t receivedMs) override {
    std::lock_guard lock(mutex_);
    StoreResult result;
    Step(begin_.get(), "cannot begin a transaction");
    try {
      for (const Event& e : events) {
        Bind(e, receivedMs);
        Step(insert_.get(), "cannot store an event");
        (sqlite3_changes(db_.get()) == 1 ? result.stored : result.duplicates) += 1;
      }
      Step(commit_.get(), "cannot commit a batch");
    } catch (const StoreError&) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return result;
  }

  std::string Name() const override { return path_; }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw StoreError(what + ": " + (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
  }

  void Exec(const char* sql, const std::string& what) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
  }

  Statement Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement owned(statement);
    if (rc != SQLITE_OK) Fail("cannot prepare a statement on " + path_);
    return owned;
  }

  void Step(sqlite3_stmt* statement, const std::string& what) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(what + " in " + path_);
  }

  void Bind(const Event& e, std::int64_t receivedMs) {
    sqlite3_stmt* s = insert_.get();
    auto text = [s](int i, const std::string& t) { sqlite3_bind_text(s, i, t.data(), int(t.size()), nullptr); };
    text(1, e.event);
    text(2, e.params);
    sqlite3_bind_int(s, 3, e.flush ? 1 : 0);
    text(4, e.install);
    text(5, e.session);
    sqlite3_bind_int64(s, 6, e.seq);
    sqlite3_bind_int64(s, 7, e.utcMs);
    sqlite3_bind_double(s, 8, e.gameTime);
    text(9, e.version);
    text(10, e.content);
    sqlite3_bind_int64(s, 11, e.dropped);
    sqlite3_bind_int64(s, 12, receivedMs);
  }

  // Brings the file to kSchemaVersion in one transaction, so that two collectors starting on a new
  // file at once do not both create it.
  void Upgrade() {
    std::string what = "cannot set up the schema of " + path_;
    Exec("BEGIN IMMEDIATE", what);
    try {
      Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", what);
      int current = 0;
      Statement read = Prepare("SELECT max(version) FROM schema_version");
      if (sqlite3_step(read.get()) == SQLITE_ROW) current = sqlite3_column_int(read.get(), 0);
      read.reset();
      if (current == kSchemaVersion) {
        Exec("COMMIT", what);
        return;
      }
      for (std::string_view statement : UpgradeStatements(current, kSteps, path_)) {
        Exec(std::string(statement).c_str(), what);
      }
      Exec("DELETE FROM schema_version", what);
      Exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")").c_str(), what);
      Exec("COMMIT", what);
    } catch (const StoreError&) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::string path_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;  // declared first, so closed after the statements
  Statement insert_, begin_, commit_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<EventStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace collector
