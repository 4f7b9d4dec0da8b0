// The native entry point: parses the runner's flags and runs the app.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Runner.h"

namespace {

std::string UserFolder(const char* xdgVariable, const char* fallback) {
  if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return (std::filesystem::path(xdg) / "keelguard").string();
  const char* home = std::getenv("HOME");
  return (std::filesystem::path(home ? home : ".") / fallback / "keelguard").string();
}

}  // namespace

int main(int argc, char** argv) {
  kg::RunnerOptions o;
  o.dataDir = UserFolder("XDG_DATA_HOME", ".local/share");
  o.configDir = UserFolder("XDG_CONFIG_HOME", ".config");

  CLI::App cli{"Keelguard: heroes on a vessel hold back endless waves.", "keelguard"};
  cli.add_flag("--headless", o.headless, "no window, no rendering");
  cli.add_option("--data", o.dataDir, "the persistent data folder (saves)")->capture_default_str();
  cli.add_option("--config", o.configDir, "where preferences.json lives")->capture_default_str();
  cli.add_option("--content", o.contentDir, "the content folder (default: the one built in)");
  cli.add_option("--seed", o.seed, "seed of the random generator")->capture_default_str();
  cli.add_option("--dt", o.dt, "fixed frame step in seconds (headless)")->check(CLI::PositiveNumber)->capture_default_str();
  auto* frames = cli.add_option("--frames", o.frames, "run length in frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "run length in seconds of unscaled time")->check(CLI::NonNegativeNumber)->excludes(frames);
  cli.add_option("--script", o.script, "drive the app from commands in FILE, or - for standard input");
  cli.add_flag("--bot", o.bot, "a built-in player that plays through the buttons");
  cli.add_option("--analytics", o.analytics, "append analytics events to FILE as JSON lines");
  cli.add_flag("--report", o.report, "print a report line at the end");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "error: " << e.what() << "\n(run keelguard --help for the flags)\n";
    return 2;
  }
  if (!o.headless) {
    std::cerr << "keelguard: this build has no window yet; running headless\n";
    o.headless = true;
  }
  return kg::RunApp(o, std::cout);
}
