// Where the collector keeps the events: an SQLite file (the embedded default) or a PostgreSQL server,
// chosen by the --db text. Both hold the same schema, which the store creates and upgrades itself
// when it opens (a `schema_version` table says how far a database has come). A batch is stored in one
// transaction: all of it or, on an error, none of it. Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "collector/Batch.h"

namespace collector {

// The schema this collector writes; an older database is upgraded to it, a newer one refused.
constexpr int kSchemaVersion = 1;

// A database that cannot be opened, read or written; its message says which and why.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StoreResult {
  std::size_t stored = 0;
  std::size_t duplicates = 0;  // events whose (install, session, seq) was already stored, or came twice
};

class EventStore {
 public:
  virtual ~EventStore() = default;
  // Stores the batch, marked as received at `receivedMs` (milliseconds since the epoch); throws
  // StoreError, having stored nothing, when the database fails.
  virtual StoreResult Store(std::span<const Event> events, std::int64_t receivedMs) = 0;
  // The database as the log may name it (a PostgreSQL URL without its password).
  virtual std::string Name() const = 0;
};

// A `postgresql://` or `postgres://` URL opens the server; anything else is an SQLite file's path.
// Throws StoreError when the database cannot be opened or its schema is newer than this collector's.
std::unique_ptr<EventStore> OpenStore(const std::string& target);

bool IsPostgresUrl(const std::string& target);

// The URL with any password replaced by "***", for error lines.
std::string WithoutPassword(const std::string& url);

// ---- For the two backends ----

std::unique_ptr<EventStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<EventStore> OpenPostgresStore(const std::string& url);

// The statements that take a schema from one version to the next, in a backend's own dialect.
struct SchemaStep {
  int version;  // the version the database is at after these statements
  std::vector<std::string_view> statements;
};

// The statements that bring a database at version `current` up to kSchemaVersion, in order; throws
// StoreError naming `database` when it is newer than this collector knows.
std::vector<std::string_view> UpgradeStatements(int current, std::span<const SchemaStep> steps,
                                                const std::string& database);

}  // namespace collector
