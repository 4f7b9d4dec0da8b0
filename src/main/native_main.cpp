// The native entry point: parses the runner's flags and runs the app, in a window where there is a
// display, headless otherwise or when asked.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Bot.h"
#include "app/DeveloperKeys.h"
#include "app/Runner.h"
#include "main/DesktopHost.h"

namespace {

// An XDG variable wins when it is set; otherwise the fallback is taken under HOME. With
// XDG_DATA_HOME unset and HOME=/home/u, ".local/share" gives /home/u/.local/share/keelguard.
std::string UserFolder(const char* xdgVariable, const char* fallback) {
  // A variable set to nothing counts as unset; otherwise the result would be the relative path
  // "keelguard".
  if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg)
    return (std::filesystem::path(xdg) / "keelguard").string();
  const char* home = std::getenv("HOME");
  // Without HOME the folder lies under the current directory.
  return (std::filesystem::path(home ? home : ".") / fallback / "keelguard").string();
}

// "WIDTHxHEIGHT" with each side 1 to 16384 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int width = 0, height = 0;
  char x = 0, rest = 0;
  // The last %c catches leftovers: "390x844" converts three items, "390x844px" converts four and
  // is refused. The separator needs its own test because %c takes any character, so "390*844"
  // converts three as well.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return std::nullopt;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
  return std::pair{width, height};
}

// "http://HOST[:PORT][/PATH]" or the same with https: what the forwarder's HTTP client can reach.
bool IsCollectorAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    // A fresh view for each scheme, since remove_prefix below changes it.
    std::string_view rest(url);
    if (!rest.starts_with(scheme)) continue;
    rest.remove_prefix(std::string_view(scheme).size());
    std::string_view host = rest.substr(0, rest.find('/'));
    return !host.empty() && host.find_first_of(" \t\r\n?#@") == std::string_view::npos;
  }
  return false;
}

}  // namespace

// Only the runtime's own failures (no memory) can escape: RunApp reports every error of the game and its input.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  kg::RunnerOptions o;
  o.headless = false;  // a window unless asked otherwise or there is no display
  // The folders are filled in before the options are declared, because capture_default_str copies
  // the value of that moment into the help text.
  o.dataDir = UserFolder("XDG_DATA_HOME", ".local/share");
  o.configDir = UserFolder("XDG_CONFIG_HOME", ".config");

  CLI::App cli{"Keelguard: heroes on a vessel hold back endless waves.", "keelguard"};
  cli.footer("Developer keys (in a window, or `key K` in a script):\n" + kg::DeveloperKeyHelp());
  // The option is kept so that --audio-out can require it below.
  auto* headless = cli.add_flag("--headless", o.headless, "no window, no rendering");
  cli.add_option("--data", o.dataDir, "the persistent data folder (saves)")->capture_default_str();
  cli.add_option("--config", o.configDir, "where preferences.json lives")->capture_default_str();
  cli.add_option("--content", o.contentDir, "the content folder (default: the one built in)");
  cli.add_option("--seed", o.seed, "seed of the random generator")->capture_default_str();
  cli.add_option("--dt", o.dt, "fixed frame step in seconds (headless)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  // Kept so that --seconds can exclude it: a run's length is given in one unit or the other.
  auto* frames = cli.add_option("--frames", o.frames, "run length in frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "run length in seconds of unscaled time")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames);
  cli.add_option("--script", o.script, "drive the app from commands in FILE, or - for standard input");
  // Stays empty when there is no --bot; a bare --bot stores the name in braces, "builder".
  std::string bot;
  cli.add_flag("--bot{builder}", bot,
               "a built-in player that plays through the buttons: idle (closes popups, takes cards), builder (also "
               "builds with its coins; the default) or spender (also buys, on each run's start offer, the cheapest "
               "lasting upgrade its diamonds pay for), as --bot=NAME")
      ->check(CLI::IsMember({"idle", "builder", "spender"}));
  cli.add_option("--analytics", o.analytics, "append analytics events to FILE as JSON lines");
  cli.add_option("--collector", o.collector,
                 "send analytics events to the collector at URL, while SHARE STATS is on (docs/analytics.md)")
      ->check([](const std::string& url) {
        // For CLI11 an empty text from a check means the value is accepted, and other text is the
        // error shown.
        return IsCollectorAddress(url) ? std::string() : "expected http://HOST:PORT or https://HOST:PORT";
      });
  cli.add_flag("--report", o.report, "print a report line at the end");
  cli.add_option("--audio-out", o.audioOut, "render the run's sound to FILE, a WAV (headless; no device is opened)")
      ->needs(headless);
  kg::DesktopOptions window;
  // Checked during the parse but turned into numbers only afterwards; empty means that --size was
  // not given.
  std::string size;
  cli.add_option("--size", size,
                 "the screen, WIDTHxHEIGHT pixels: the window's (default 540x960) or a headless run's (default "
                 "1080x1920), for layouts at a phone's shape")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, such as 390x844";
      });
  auto* shot =
      cli.add_option("--screenshot", window.screenshot, "save frame --at as a PNG to FILE and quit (in a window)");
  cli.add_option("--at", window.screenshotAt, "the frame --screenshot saves, from 1")
      ->check(CLI::PositiveNumber)
      ->needs(shot);
  // The exclusion is looked up by name, so --headless must already be declared.
  shot->excludes("--headless");
  try {
    // The help request is itself a kind of ParseError, so its handler must come first, or --help
    // would be reported as an error with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "error: " << e.what() << "\n(run keelguard --help for the flags)\n";
    return 2;
  }
  // The IsMember check has already limited the name to the three profiles.
  if (!bot.empty()) o.bot = kg::ParseBotProfile(bot);
  // Without --size the text is empty, ParseSize returns nothing and both defaults stay. The size
  // goes to both option sets because it is not yet settled whether a window will open.
  if (auto parsed = ParseSize(size)) {
    o.width = window.width = parsed->first;
    o.height = window.height = parsed->second;
  }
  // Leaves before any DesktopHost is made, so a headless run needs no display.
  if (o.headless) return kg::RunApp(o, std::cout);

  // Declared outside the try block because the options hold only a plain pointer to it: the host
  // must outlive RunApp.
  std::unique_ptr<kg::DesktopHost> host;
  try {
    host = std::make_unique<kg::DesktopHost>(window);
  } catch (const std::exception& e) {
    // A failed window falls back to a headless run, except for a screenshot, which would have no
    // picture to save.
    if (!window.screenshot.empty()) {
      std::cerr << "error: --screenshot needs a window: " << e.what() << "\n";
      return 2;
    }
    std::cerr << "keelguard: " << e.what() << "; running headless\n";
    return kg::RunApp(o, std::cout);
  }
  o.host = host.get();
  o.deviceSound = window.screenshot.empty();  // a screenshot run is for its picture
  int code = kg::RunApp(o, std::cout);
  // A screenshot problem turns only a successful run into code 1; a failing code from RunApp is
  // kept.
  if (std::string problem = host->ScreenshotProblem(); code == 0 && !problem.empty()) {
    std::cerr << "error: " << problem << "\n";
    return 1;
  }
  return code;
}
