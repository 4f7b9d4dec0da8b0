#include "app/Runner.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/Bot.h"
#include "app/Content.h"
#include "app/GameDump.h"
#include "app/RunStats.h"
#include "app/Scenes.h"
#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/services/AnalyticsForwarder.h"
#include "platform/widgets/EventSystem.h"

namespace kg {

namespace {

const std::vector<std::pair<std::string, int>> kVerbs = {{"frames", 1}, {"wait", 1},  {"key", 1},    {"click", 1},
                                                         {"tap", 2},    {"pause", 0}, {"resume", 0}, {"buttons", 0},
                                                         {"dump", 1},   {"quit", 0}};

// Numbers are read whole, in the C locale: "2e2" is no count of frames, "1e39" no canvas point.
bool ParseWhole(const std::string& text, long long& out) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseReal(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(out);
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::istream& in) {
  std::vector<ScriptCommand> commands;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptCommand c;
    c.line = number;
    if (!(words >> c.verb)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    auto bad = [&](const std::string& why) {
      throw std::invalid_argument(Format("script line {}: {}: {}", number, c.verb, why));
    };
    auto known = std::find_if(kVerbs.begin(), kVerbs.end(), [&](auto& v) { return v.first == c.verb; });
    if (known == kVerbs.end()) bad("unknown command");
    if (static_cast<int>(c.args.size()) != known->second) bad(Format("takes {} argument(s)", known->second));
    if (c.verb == "frames" && (!ParseWhole(c.args[0], c.frames) || c.frames < 0))
      bad("needs a whole number of frames, 0 to 9223372036854775807, found \"" + c.args[0] + "\"");
    if (c.verb == "wait" && (!ParseReal(c.args[0], c.seconds) || c.seconds < 0 || c.seconds > 1e12))
      bad("needs a number of seconds, 0 to 1e12, found \"" + c.args[0] + "\"");
    if (c.verb == "tap") {
      double x = 0, y = 0;
      constexpr double kMost = 1e9;  // far outside the canvas, and within a float
      if (!ParseReal(c.args[0], x) || !ParseReal(c.args[1], y) || std::fabs(x) > kMost || std::fabs(y) > kMost)
        bad("needs two numbers, each within -1e9 to 1e9");
      c.x = static_cast<float>(x), c.y = static_cast<float>(y);
    }
    if (c.verb == "key" && (c.args[0].size() != 1 || !std::isalpha(static_cast<unsigned char>(c.args[0][0]))))
      bad("needs one letter A to Z");
    if (c.verb == "dump" && c.args[0] != "state" && c.args[0] != "game" && c.args[0] != "ui")
      bad("dumps \"state\", \"game\" or \"ui\"");
    commands.push_back(std::move(c));
  }
  return commands;
}

int RunApp(const RunnerOptions& options, std::ostream& out) {
  std::vector<ScriptCommand> script;
  if (!options.script.empty()) {
    try {
      if (options.script == "-") {
        script = ParseScript(std::cin);
      } else {
        std::ifstream file(options.script);
        if (!file) {
          std::cerr << "error: script file " << options.script << " cannot be read\n";
          return 2;
        }
        script = ParseScript(file);
      }
    } catch (const std::invalid_argument& e) {
      std::cerr << "error: " << e.what() << "\n";
      return 2;
    }
  }

  Content content;
  try {
    content = Content::Load(options.contentDir.empty() ? Content::DefaultFolder()
                                                       : std::filesystem::path(options.contentDir));
  } catch (const ContentError& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 2;
  }

  std::unique_ptr<AudioOutput> audioOut;
  if (!options.audioOut.empty()) {
    try {
      audioOut = std::make_unique<WavFileOutput>(options.audioOut);
    } catch (const std::runtime_error& e) {
      std::cerr << "error: " << e.what() << "\n";
      return 2;
    }
  }

  Engine::Config config;
  config.app.version = KEELGUARD_VERSION;
  config.dataDir = options.dataDir;
  config.configDir = options.configDir;
  config.seed = options.seed;
  config.rendered = options.host != nullptr;
  Engine engine(std::move(config));
  engine.screen() = {options.width, options.height};
  Statics::ResetAll();
  engine.analytics().OpenFile(options.analytics);
  if (!options.collector.empty()) {
    // The waiting events are kept beside the saves.
    std::filesystem::path queue = options.dataDir.empty() ? "" : std::filesystem::path(options.dataDir) / kQueueFile;
    engine.analytics().Forward({options.collector, queue, KEELGUARD_VERSION, content.Hash()}, engine.clock(),
                               engine.log());
    if (!engine.analytics().Sharing())
      engine.log().Write("analytics: SHARE STATS is off in the settings, so nothing is sent to " + options.collector);
  }
  RunStats stats(engine.clock());
  engine.analytics().SetObserver(
      [&stats](const std::string& name, const AnalyticsParams& params) { stats.Observe(name, params); });
  RegisterScenes(engine, content);
  Audio& audio = engine.audio();
  audio.SetBank(content.Sounds());
  if (audioOut)
    audio.SetOutput(std::move(audioOut));
  else if (options.host && options.deviceSound)
    audio.OpenDevice();

  const auto wallStart = std::chrono::steady_clock::now();
  const float dt = static_cast<float>(options.dt);
  long long frameLimit = -1;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds) {
    double n = std::round(*options.seconds / options.dt);  // any length of run is a count of frames
    frameLimit = n < 9e18 ? static_cast<long long>(n) : std::numeric_limits<long long>::max();
  }
  FrameHost* host = options.host;
  if (frameLimit < 0 && script.empty() && !host) frameLimit = static_cast<long long>(std::llround(60.0 / options.dt));
  long long frames = 0;
  double hostSeconds = 0;  // time the runner has run the app for, paused or not
  auto limitReached = [&] { return (frameLimit >= 0 && frames >= frameLimit) || (host && host->CloseRequested()); };
  std::optional<Bot> bot;
  if (options.bot) bot.emplace(*options.bot);
  auto tick = [&] {
    if (bot) bot->BeforeTick();
    if (!host) {
      engine.Tick(dt);
      ++frames;
      hostSeconds += dt;
    } else {
      float step = host->BeginFrame(engine, dt);
      hostSeconds += step;
      auto logicStart = std::chrono::steady_clock::now();
      engine.Tick(step);
      ++frames;
      host->EndFrame(engine, frames,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - logicStart).count());
    }
    stats.AfterTick();
  };

  engine.Boot(kLoadingScene);
  int exitCode = 0;
  for (const ScriptCommand& c : script) {
    if (engine.HasQuit() || limitReached()) break;
    const std::string& v = c.verb;
    if (v == "frames") {
      for (long long n = c.frames; n > 0 && !engine.HasQuit() && !limitReached(); --n) tick();
    } else if (v == "wait") {
      double until = hostSeconds + c.seconds;
      while (hostSeconds + 1e-9 < until && !engine.HasQuit() && !limitReached()) tick();
    } else if (v == "key") {
      engine.input().QueueKey(static_cast<Key>(std::toupper(static_cast<unsigned char>(c.args[0][0])) - 'A'));
    } else if (v == "tap") {
      Vector2 at = Canvas::CanvasToScreen({c.x, c.y});
      engine.input().QueuePointerDown(at);
      engine.input().QueuePointerUp(at);
    } else if (v == "pause" || v == "resume") {
      engine.SetPaused(v == "pause");
    } else if (v == "dump") {
      const std::string& what = c.args[0];
      out << what << " "
          << (what == "state"  ? ToSaveText(DataBase::PlayerState())
              : what == "game" ? DescribeGame()
                               : DescribeUi())
          << "\n";
    } else if (v == "click") {
      Button* button = Widgets::FindClickable(c.args[0]);
      if (!button || !EventSystem::current) {
        std::cerr << "error: script line " << c.line << ": click: no active interactable button whose path ends with "
                  << c.args[0] << "\n";
        exitCode = 3;
        break;
      }
      EventSystem::current->QueueClick(button);
    } else if (v == "buttons") {
      json::Json paths = json::Json::array();
      for (Button* b : Widgets::ClickableButtons()) paths.push_back(b->gameObject()->Path());
      out << "buttons " << paths.dump() << "\n";
    } else if (v == "quit") {
      engine.Quit();
      tick();
    }
  }
  while (!engine.HasQuit() && !limitReached() && exitCode == 0 && (frameLimit >= 0 || host)) tick();
  if (!engine.HasQuit()) {
    engine.Quit();  // the end of a run is the app closing: everything is disabled, the record saved
    tick();
  }
  if (std::string problem = audio.CloseOutput(); !problem.empty()) {
    std::cerr << "error: " << problem << "\n";
    if (exitCode == 0) exitCode = 1;
  }

  if (options.report) {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double simulated = engine.clock().unscaledTime;
    json::Json report;
    report["frames"] = frames;
    report["simulated_seconds"] = simulated;
    report["wall_seconds"] = wall;
    report["speed"] = wall > 0 ? simulated / wall : 0.0;
    report["peak_objects"] = engine.PeakObjectCount();
    report.update(stats.Report());
    if (bot) {
      json::Json cards = json::Json::array();
      for (const Bot::Pick& p : bot->Picks())
        cards.push_back({{"t", std::round(p.time * 100) / 100}, {"card", json::NameOf(p.type)}});
      report["bot"] = {{"profile", NameOf(bot->Profile())}, {"clicks", bot->Clicks()}, {"cards", cards}};
    }
    if (host) host->AddToReport(report);
    out << "report " << report.dump() << "\n";
  }
  return exitCode;
}

}  // namespace kg
