/*
 * Picks the backend from the target text and holds what the backends share: hiding passwords in
 * URLs and choosing the schema steps a database still lacks.
 */
#include "collector/Store.h"

#include <regex>

namespace collector {

bool IsPostgresUrl(const std::string& target) {
  return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

std::string WithoutPassword(const std::string& url) {
  static const std::regex inAuthority(R"(^(postgres(?:ql)?://[^:/@?#]*):[^@/?#]*@)");
  static const std::regex inQuery(R"(([?&]password=)[^&#]*)");
  std::string shown = std::regex_replace(url, inAuthority, "$1:***@");
  // Works on the first pass's result, so a password in either place is hidden; "?password=x&a=1"
  // becomes "?password=***&a=1".
  return std::regex_replace(shown, inQuery, "$1***");
}

std::unique_ptr<EventStore> OpenStore(const std::string& target) {
  if (target.empty()) throw StoreError("no database given: pass --db FILE or --db postgresql://...");
  return IsPostgresUrl(target) ? OpenPostgresStore(target) : OpenSqliteStore(target);
}

std::vector<std::string_view> UpgradeStatements(int current, std::span<const SchemaStep> steps,
                                                const std::string& database) {
  if (current > kSchemaVersion) {
    throw StoreError(database + " has schema version " + std::to_string(current) + "; this collector knows " +
                     std::to_string(kSchemaVersion) + " at most (use a newer collector)");
  }
  std::vector<std::string_view> statements;
  for (const SchemaStep& step : steps) {
    // Steps are taken in the order listed, so they must ascend: at version 0 step 1 is taken, at
    // version 1 it is skipped. The views only point at the statements' text, which has to outlive
    // the result.
    if (step.version > current) statements.insert(statements.end(), step.statements.begin(), step.statements.end());
  }
  return statements;
}

}  // namespace collector
