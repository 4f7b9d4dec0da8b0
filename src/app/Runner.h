// The runner: runs the app on an engine host, headless with a fixed step, driven by a script of
// commands (see docs/runner.md), and reports what happened. The native entry point and the tests use it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kg {

struct RunnerOptions {
  bool headless = true;
  std::string dataDir;
  std::string configDir;
  std::string contentDir;
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string script;  // a file, "-" for standard input, empty for none
  bool bot = false;
  std::string analytics;
  bool report = false;
};

struct ScriptCommand {
  std::string verb;  // frames, wait, key, click, tap, pause, resume, buttons, dump, quit
  std::vector<std::string> args;
  int line = 0;
};

// Parses a script; throws std::invalid_argument naming the line and the command.
std::vector<ScriptCommand> ParseScript(std::istream& in);

// Runs the app; returns the process exit code. Output lines go to `out`.
int RunApp(const RunnerOptions& options, std::ostream& out);

}  // namespace kg
