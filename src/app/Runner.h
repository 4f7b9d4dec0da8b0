// The runner: runs the app on an engine host, headless with a fixed step, driven by a script of
// commands (see docs/runner.md), and reports what happened. The native entry point and the tests use it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace kg {

class Engine;
enum class BotProfile;

// A front end that shows the app (the desktop window). The runner drives the same frame loop through
// it: before each Tick the host polls its events into the engine (input, screen, pause) and gives the
// frame's step; after each Tick it draws. Headless runs have no host.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual float BeginFrame(Engine& engine, float fixedStep) = 0;
  // `logicSeconds`: the CPU time the Tick took.
  virtual void EndFrame(Engine& engine, long long frame, double logicSeconds) = 0;
  virtual bool CloseRequested() const = 0;
  // Adds the host's figures (draw calls, triangles, CPU times per frame) to the report line.
  virtual void AddToReport(json::Json& report) const = 0;
};

struct RunnerOptions {
  bool headless = true;
  std::string dataDir;
  std::string configDir;
  std::string contentDir;
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string script;             // a file, "-" for standard input, empty for none
  std::optional<BotProfile> bot;  // none: no built-in player
  std::string analytics;
  std::string collector;  // where the analytics forwarder sends ("http://HOST:PORT"); empty: nowhere
  bool report = false;
  int width = 1080, height = 1920;  // a headless run's screen, pixels (a window host sets its own)
  std::string audioOut;             // a WAV file for the run's sound (headless); empty: none
  bool deviceSound = true;          // a run with a host plays its sound on the sound device
  FrameHost* host = nullptr;        // none: headless
};

struct ScriptCommand {
  std::string verb;  // the command's name: one of the verbs of docs/runner.md, read by ParseScript
  std::vector<std::string> args;
  int line = 0;
  long long frames = 0;  // frames N
  double seconds = 0;    // wait S
  float x = 0, y = 0;    // tap X Y
};

// The analytics events that wait for the collector, in the data folder (with --collector).
inline constexpr const char* kQueueFile = "analytics_queue.json";

// The longest script the runner reads, from its file or from standard input.
inline constexpr size_t kMaxScriptBytes = size_t{4} << 20;

// Parses a script; throws std::invalid_argument naming the line and the command.
std::vector<ScriptCommand> ParseScript(std::istream& in);

// Runs the app; returns the process exit code. Output lines go to `out`.
int RunApp(const RunnerOptions& options, std::ostream& out);

}  // namespace kg
