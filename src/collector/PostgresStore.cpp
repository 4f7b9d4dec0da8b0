// The PostgreSQL backend: a few connections (one per batch being stored at a time), each batch one
// INSERT of all its events, passed as one bound JSON parameter, so that it is stored whole or not at
// all; several collectors may write to one server. A connection that breaks is dropped and a new one
// opened for the next batch; the batch that met it is refused, and the device sends it again.
#include <libpq-fe.h>

#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "collector/Store.h"

namespace collector {
namespace {

const SchemaStep kSteps[] = {
    {1, {R"(CREATE TABLE events (
           id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
           event text NOT NULL,
           params text NOT NULL,
           flush boolean NOT NULL,
           install text NOT NULL,
           session text NOT NULL,
           seq bigint NOT NULL,
           utc_ms bigint NOT NULL,
           game_time double precision NOT NULL,
           version text NOT NULL,
           content text NOT NULL,
           dropped bigint NOT NULL DEFAULT 0,
           received_ms bigint NOT NULL,
           UNIQUE (install, session, seq)))"}},
};

constexpr const char* kInsert = R"(
  INSERT INTO events (event, params, flush, install, session, seq, utc_ms, game_time, version, content, dropped,
                      received_ms)
  SELECT event, params, flush, install, session, seq, utc_ms, game_time, version, content, dropped, $2::bigint
  FROM json_to_recordset($1::json) AS e(event text, params text, flush boolean, install text, session text,
                                        seq bigint, utc_ms bigint, game_time double precision, version text,
                                        content text, dropped bigint)
  ON CONFLICT (install, session, seq) DO NOTHING)";

// Any number, the same in every collector: it serialises their schema upgrades on one server.
constexpr const char* kUpgradeLock = "SELECT pg_advisory_xact_lock(4731927001)";

constexpr int kConnections = 4;

struct FinishConnection {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, FinishConnection>;
struct ClearResult {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

std::string Trimmed(const char* message) {
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

class PostgresStore final : public EventStore {
 public:
  explicit PostgresStore(std::string url) : url_(std::move(url)), name_(WithoutPassword(url_)) {
    Connection c = Connect();
    Upgrade(c.get());
    idle_.push_back(std::move(c));
    open_ = 1;
  }

  StoreResult Store(std::span<const Event> events, std::int64_t receivedMs) override {
    nlohmann::json rows = nlohmann::json::array();
    for (const Event& e : events) {
      rows.push_back({{"event", e.event},
                      {"params", e.params},
                      {"flush", e.flush},
                      {"install", e.install},
                      {"session", e.session},
                      {"seq", e.seq},
                      {"utc_ms", e.utcMs},
                      {"game_time", e.gameTime},
                      {"version", e.version},
                      {"content", e.content},
                      {"dropped", e.dropped}});
    }
    std::string batch = rows.dump();
    std::string received = std::to_string(receivedMs);
    const char* values[] = {batch.c_str(), received.c_str()};

    Connection c = Acquire();
    Result r(PQexecParams(c.get(), kInsert, 2, nullptr, values, nullptr, nullptr, 0));
    bool ok = PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    std::string error = ok ? "" : Trimmed(PQerrorMessage(c.get()));
    Release(std::move(c));
    if (!ok) throw StoreError("cannot store a batch in " + name_ + ": " + error);
    std::size_t stored = std::stoul(PQcmdTuples(r.get()));
    return {stored, events.size() - stored};
  }

  std::string Name() const override { return name_; }

 private:
  Connection Connect() const {
    // A URL's own connect_timeout, given later, wins over this one.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"10", "keelguard-collector", url_.c_str(), nullptr};
    Connection c(PQconnectdbParams(keys, values, 1));
    if (!c || PQstatus(c.get()) != CONNECTION_OK) {
      throw StoreError("cannot connect to the PostgreSQL database " + name_ + ": " +
                       Trimmed(c ? PQerrorMessage(c.get()) : "out of memory"));
    }
    PQsetNoticeProcessor(
        c.get(), [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
    return c;
  }

  // The connection to use: an idle one, a new one while there are fewer than kConnections, or the
  // next one given back.
  Connection Acquire() {
    std::unique_lock lock(mutex_);
    given_back_.wait(lock, [&] { return !idle_.empty() || open_ < kConnections; });
    if (!idle_.empty()) {
      Connection c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
    ++open_;
    lock.unlock();
    try {
      return Connect();
    } catch (...) {
      std::lock_guard relock(mutex_);
      --open_;
      given_back_.notify_one();
      throw;
    }
  }

  void Release(Connection c) {
    std::lock_guard lock(mutex_);
    if (PQstatus(c.get()) == CONNECTION_OK && PQtransactionStatus(c.get()) == PQTRANS_IDLE) {
      idle_.push_back(std::move(c));
    } else {
      --open_;
    }
    given_back_.notify_one();
  }

  // Runs one statement with bound text parameters; on an error rolls back and throws.
  Result Run(PGconn* c, const char* sql, std::initializer_list<const char*> params = {}) const {
    std::vector<const char*> values(params);
    Result r(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string error = Trimmed(PQerrorMessage(c));
      PQclear(PQexec(c, "ROLLBACK"));
      throw StoreError("cannot set up the schema of " + name_ + ": " + error);
    }
    return r;
  }

  // Brings the server's schema to kSchemaVersion in one transaction, one collector at a time.
  void Upgrade(PGconn* c) const {
    Run(c, "BEGIN");
    Run(c, kUpgradeLock);
    Run(c, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    Result read = Run(c, "SELECT coalesce(max(version), 0) FROM schema_version");
    int current = std::stoi(PQgetvalue(read.get(), 0, 0));
    std::vector<std::string_view> statements;
    try {
      statements = UpgradeStatements(current, kSteps, name_);
    } catch (const StoreError&) {
      PQclear(PQexec(c, "ROLLBACK"));
      throw;
    }
    if (!statements.empty()) {
      for (std::string_view statement : statements) Run(c, std::string(statement).c_str());
      std::string version = std::to_string(kSchemaVersion);
      Run(c, "DELETE FROM schema_version");
      Run(c, "INSERT INTO schema_version (version) VALUES ($1::integer)", {version.c_str()});
    }
    Run(c, "COMMIT");
  }

  std::string url_;
  std::string name_;
  std::mutex mutex_;
  std::condition_variable given_back_;
  std::vector<Connection> idle_;
  int open_ = 0;  // connections open, idle or in use
};

}  // namespace

std::unique_ptr<EventStore> OpenPostgresStore(const std::string& url) { return std::make_unique<PostgresStore>(url); }

}  // namespace collector
