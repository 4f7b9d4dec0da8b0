// The runner's script and run: the script's verbs in one table (each reads its arguments and carries
// itself out), ParseScript, and RunApp, which starts the app, plays the script or the bot, and reports.
#include "app/Runner.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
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
#include "platform/stores/Files.h"
#include "platform/widgets/EventSystem.h"

namespace kg {

namespace {

// Numbers are read whole, in the C locale: "2e2" is no count of frames, "1e39" no canvas point, and
// only decimal digits, signs, a point and an exponent make one ("0x1p3" and "inf" are none).
bool ParseWhole(const std::string& text, long long& out) {
  // strtoll would skip leading spaces and accept a plus sign; this test refuses both.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise spoil the result.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be used up: for "2e2" the parse stops after the first 2, so it is refused.
  return errno == 0 && end == text.c_str() + text.size();
}

bool ParseReal(const std::string& text, double& out) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // A value too large for a double, such as 1e400, sets errno and is refused.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// The script's text: a regular file, or standard input read to its end, of at most kMaxScriptBytes.
// Throws std::invalid_argument saying what is wrong (a pipe, a device or a folder as the file).
std::string ReadScript(const std::string& name) {
  if (name != "-") {
    std::optional<std::string> text;
    try {
      text = files::ReadText(name, kMaxScriptBytes);
    } catch (const std::runtime_error& e) {
      // Passed on as invalid_argument, the one type RunApp catches for script problems, so that
      // they end in exit code 2.
      throw std::invalid_argument(std::string("script: ") + e.what());
    }
    if (!text) throw std::invalid_argument("script: there is no file " + name);
    return *text;
  }
  std::string text;
  char buffer[16384];
  // The final short read fails but still delivers bytes, which gcount shows. The read after it
  // delivers none and ends the loop.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(std::cin.gcount()));
    // Checked after each block, so endless input is stopped with at most one buffer held beyond
    // the limit.
    if (text.size() > kMaxScriptBytes)
      throw std::invalid_argument(Format("the script on standard input holds more than {} bytes", kMaxScriptBytes));
  }
  return text;
}

// Why a button named `name` that is there takes no tap: what lies over its middle. Empty when there is
// no such button at all.
std::string CoveredBy(const std::string& name) {
  // A second search that also accepts a button no tap reaches, since the ordinary one has just
  // failed for this name.
  Button* under = Widgets::FindClickable(name, false);
  auto* rect = under ? under->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rect) return "";
  GameObject* by = Widgets::HitTest(rect->CanvasRect().Center()).by;
  return " (" + under->gameObject()->Path() + " lies under " + (by ? by->Path() : std::string("nothing")) + ")";
}

// The app a script drives: its engine, where its lines go, and how it advances.
struct Session {
  Engine& engine;
  std::ostream& out;
  std::function<void()> tick;   // one frame
  std::function<bool()> going;  // neither quit nor at the end of the run
  // A reference to RunApp's own counter, so it moves on with each tick; a copy would leave `wait`
  // looping on a fixed value.
  const double& hostSeconds;    // time the runner has run the app for, paused or not
  int exitCode = 0;
};

// A script command: its name, its count of arguments, how they are read (the problem with them, empty
// when there is none) and what it does (false ends the script).
struct Verb {
  const char* name;
  int arguments;
  std::string (*read)(ScriptCommand& c);
  bool (*run)(Session& s, const ScriptCommand& c);
};

std::string NothingToRead(ScriptCommand&) { return ""; }

// `read` runs while the script is parsed and `run` while it is played, so wrong arguments are
// found before the app starts. A new command needs only an entry here.
const Verb kVerbs[] = {
    {"frames", 1,
     [](ScriptCommand& c) -> std::string {
       if (ParseWhole(c.args[0], c.frames) && c.frames >= 0) return "";
       return "needs a whole number of frames, 0 to 9223372036854775807, found \"" + c.args[0] + "\"";
     },
     [](Session& s, const ScriptCommand& c) {
       // Stops early when the app quits or the run's limit is reached; RunApp then sees the same
       // condition and ends the script.
       for (long long n = c.frames; n > 0 && s.going(); --n) s.tick();
       return true;
     }},
    {"wait", 1,
     [](ScriptCommand& c) -> std::string {
       if (ParseReal(c.args[0], c.seconds) && c.seconds >= 0 && c.seconds <= 1e12) return "";
       return "needs a number of seconds, 0 to 1e12, found \"" + c.args[0] + "\"";
     },
     [](Session& s, const ScriptCommand& c) {
       // Counted in the runner's time, so waiting also works while the app is paused. The small
       // tolerance keeps rounding in the summed steps from costing an extra frame: with steps of
       // 0.25, `wait 1` takes four ticks and `wait 0` none.
       double until = s.hostSeconds + c.seconds;
       while (s.hostSeconds + 1e-9 < until && s.going()) s.tick();
       return true;
     }},
    {"key", 1,
     [](ScriptCommand& c) -> std::string {
       if (c.args[0].size() == 1 && std::isalpha(static_cast<unsigned char>(c.args[0][0]))) return "";
       return "needs one letter A to Z";
     },
     [](Session& s, const ScriptCommand& c) {
       // Turns the letter into its place in the alphabet, in either case: "c" and "C" both give 2.
       // Key's values have to follow that order.
       s.engine.input().QueueKey(static_cast<Key>(std::toupper(static_cast<unsigned char>(c.args[0][0])) - 'A'));
       return true;
     }},
    {"click", 1, NothingToRead,
     [](Session& s, const ScriptCommand& c) {
       // Looked up only now, so the path is matched against the interface as the earlier commands
       // left it.
       Button* button = Widgets::FindClickable(c.args[0]);
       if (!button || !EventSystem::current) {
         std::cerr << "error: script line " << c.line << ": click: no button a tap reaches whose path ends with "
                   << c.args[0] << CoveredBy(c.args[0]) << "\n";
         // Besides ending the script, a code other than 0 keeps RunApp from playing on to its
         // frame limit; the app is still closed in order.
         s.exitCode = 3;
         return false;
       }
       EventSystem::current->QueueClick(button);
       return true;
     }},
    {"tap", 2,
     [](ScriptCommand& c) -> std::string {
       double x = 0, y = 0;
       constexpr double kMost = 1e9;  // far outside the canvas, and within a float
       if (!ParseReal(c.args[0], x) || !ParseReal(c.args[1], y) || std::fabs(x) > kMost || std::fabs(y) > kMost)
         return "needs two numbers, each within -1e9 to 1e9";
       // Converted only after the range check, because turning a double outside a float's range
       // into a float is undefined.
       c.x = static_cast<float>(x), c.y = static_cast<float>(y);
       return "";
     },
     [](Session& s, const ScriptCommand& c) {
       // Converted when the command runs, not when it is parsed, because no screen exists yet at
       // that time.
       Vector2 at = Canvas::CanvasToScreen({c.x, c.y});
       s.engine.input().QueuePointerDown(at);
       s.engine.input().QueuePointerUp(at);
       return true;
     }},
    {"pause", 0, NothingToRead,
     [](Session& s, const ScriptCommand&) {
       s.engine.SetPaused(true);
       return true;
     }},
    {"resume", 0, NothingToRead,
     [](Session& s, const ScriptCommand&) {
       s.engine.SetPaused(false);
       return true;
     }},
    {"buttons", 0, NothingToRead,
     [](Session& s, const ScriptCommand&) {
       json::Json paths = json::Json::array();
       for (Button* b : Widgets::ClickableButtons()) paths.push_back(b->gameObject()->Path());
       s.out << "buttons " << paths.dump() << "\n";
       return true;
     }},
    {"dump", 1,
     [](ScriptCommand& c) -> std::string {
       const std::string& what = c.args[0];
       return what == "state" || what == "game" || what == "ui" ? "" : "dumps \"state\", \"game\" or \"ui\"";
     },
     [](Session& s, const ScriptCommand& c) {
       const std::string& what = c.args[0];
       // One line per dump: the word asked for, a space, then the text.
       s.out << what << " "
             << (what == "state"  ? ToSaveText(DataBase::PlayerState())
                 : what == "game" ? DescribeGame()
                                  : DescribeUi())
             << "\n";
       return true;
     }},
    {"quit", 0, NothingToRead,
     [](Session& s, const ScriptCommand&) {
       s.engine.Quit();
       // The tick lets the engine carry out the quit; after it the session is no longer going, so
       // later script lines are not run.
       s.tick();
       return true;
     }},
};

const Verb* FindVerb(const std::string& name) {
  for (const Verb& v : kVerbs)
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace

// Reads one command per line and throws std::invalid_argument at the first bad one, naming its
// line. The caller gets either the complete script or nothing.
std::vector<ScriptCommand> ParseScript(std::istream& in) {
  std::vector<ScriptCommand> commands;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cuts from the first # even inside a word, so no argument can contain one: "click a#b" is
    // read as "click a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find('\0') != std::string::npos)
      throw std::invalid_argument(Format("script line {}: a NUL byte is no part of a command", number));
    std::istringstream words(line);
    ScriptCommand c;
    c.line = number;
    // Blank lines and pure comments are skipped but still counted, so reported numbers match the
    // text.
    if (!(words >> c.verb)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    auto bad = [&](const std::string& why) {
      throw std::invalid_argument(Format("script line {}: {}: {}", number, c.verb, why));
    };
    const Verb* verb = FindVerb(c.verb);
    // `bad` throws, so a null verb never reaches the lines below.
    if (!verb) bad("unknown command");
    // Has to come before `read`, which uses c.args by index without checking how many there are.
    if (static_cast<int>(c.args.size()) != verb->arguments) bad(Format("takes {} argument(s)", verb->arguments));
    if (std::string why = verb->read(c); !why.empty()) bad(why);
    commands.push_back(std::move(c));
  }
  return commands;
}

// Checks the script, the analytics path, the content and the sound file before it creates the
// engine, so bad input returns 2 without the app having started. Later results are 3 for a click
// that found no button and 1 for sound output that failed at the end.
int RunApp(const RunnerOptions& options, std::ostream& out) {
  std::vector<ScriptCommand> script;
  if (!options.script.empty()) {
    try {
      std::istringstream text(ReadScript(options.script));
      script = ParseScript(text);
    } catch (const std::invalid_argument& e) {
      std::cerr << "error: " << e.what() << "\n";
      return 2;
    }
  }
  if (!options.analytics.empty()) {
    try {
      std::error_code ec;
      // The error code is ignored on purpose: if the folder could not be made, the check on the
      // next line reports it.
      std::filesystem::create_directories(std::filesystem::path(options.analytics).parent_path(), ec);
      files::RequireOutputFile(options.analytics);
    } catch (const std::runtime_error& e) {
      std::cerr << "error: --analytics: " << e.what() << "\n";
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
  config.watched = options.host != nullptr || !options.script.empty();
  Engine engine(std::move(config));
  engine.screen() = {options.width, options.height};
  // Clears what an earlier run in the same process left behind. It comes before RunStats is
  // created, because that adds its listeners to static events.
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
  // The observer holds a reference to `stats`, and it is set before Boot so that the first events
  // are seen too.
  engine.analytics().SetObserver(
      [&stats](const std::string& name, const AnalyticsParams& params) { stats.Observe(name, params); });
  RegisterScenes(engine, content);
  Audio& audio = engine.audio();
  audio.SetBank(content.Sounds());
  // A sound file takes precedence over the device, which is opened only when a host is there and
  // device sound was asked for.
  if (audioOut)
    audio.SetOutput(std::move(audioOut));
  else if (options.host && options.deviceSound)
    audio.OpenDevice();

  const auto wallStart = std::chrono::steady_clock::now();
  const float dt = static_cast<float>(options.dt);
  // Negative means no limit.
  long long frameLimit = -1;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds) {
    // A length in seconds overrides a count of frames: 10 seconds at a dt of 0.02 give 500.
    double n = std::round(*options.seconds / options.dt);  // any length of run is a count of frames
    // Converting a double beyond the range of long long is undefined, so very long runs are capped
    // at the largest value.
    frameLimit = n < 9e18 ? static_cast<long long>(n) : std::numeric_limits<long long>::max();
  }
  FrameHost* host = options.host;
  // With no limit, script or host, nothing would ever end the run, so it gets 60 simulated
  // seconds: 3000 frames at a dt of 0.02.
  if (frameLimit < 0 && script.empty() && !host) frameLimit = static_cast<long long>(std::llround(60.0 / options.dt));
  long long frames = 0;
  double hostSeconds = 0;  // time the runner has run the app for, paused or not
  auto limitReached = [&] { return (frameLimit >= 0 && frames >= frameLimit) || (host && host->CloseRequested()); };
  std::optional<Bot> bot;
  if (options.bot) bot.emplace(*options.bot);
  // One frame in fixed order: the bot acts first so that the engine handles its input in this
  // tick, and the stats look at the result last. Script, main loop and closing all go through
  // here, so no frame escapes the count.
  auto tick = [&] {
    if (bot) bot->BeforeTick();
    if (!host) {
      engine.Tick(dt);
      ++frames;
      hostSeconds += dt;
    } else {
      // The host decides how long the frame is, so its step can differ from dt; the limit counts
      // frames either way.
      float step = host->BeginFrame(engine, dt);
      hostSeconds += step;
      // Started after BeginFrame, so the time given to EndFrame covers the engine's tick alone.
      auto logicStart = std::chrono::steady_clock::now();
      engine.Tick(step);
      ++frames;
      host->EndFrame(engine, frames,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - logicStart).count());
    }
    stats.AfterTick();
  };

  // Scenes, sounds, observer and bot are in place before the first scene is opened.
  engine.Boot(kLoadingScene);
  Session session{engine, out, tick, [&] { return !engine.HasQuit() && !limitReached(); }, hostSeconds};
  // FindVerb cannot return null here, because ParseScript refused unknown verbs.
  for (const ScriptCommand& c : script)
    if (!session.going() || !FindVerb(c.verb)->run(session, c)) break;
  // After the script, the loop below plays on only with a frame limit or a host. A script alone
  // ends with its last line, and a failed click stops the run at once.
  int& exitCode = session.exitCode;
  while (!engine.HasQuit() && !limitReached() && exitCode == 0 && (frameLimit >= 0 || host)) tick();
  if (!engine.HasQuit()) {
    engine.Quit();  // the end of a run is the app closing: everything is disabled, the record saved
    tick();
  }
  // Closed after the last tick, so the sound of the closing frame is still written. A failure sets
  // code 1 only if no earlier one stands, so a 3 from the script is kept.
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
    // 120 simulated seconds in 4 seconds of real time give 30; the test avoids dividing by zero.
    report["speed"] = wall > 0 ? simulated / wall : 0.0;
    report["peak_objects"] = engine.PeakObjectCount();
    // Merges the stats' figures into the same object, where an equal name would replace the value
    // set above.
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
