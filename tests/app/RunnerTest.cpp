// The runner as a user calls it: flags, scripts, exit codes, repeatable output.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunnerProcess.h"
#include "app/Runner.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

using Result = test::RunResult;
using test::RunKeelguard;
fs::path Fresh(const std::string& name) { return test::FreshFolder(name); }

std::string Folders(const fs::path& dir) {
  return "--headless --data " + (dir / "data").string() + " --config " + (dir / "config").string();
}

TEST(Runner, BadInputGetsAClearMessageAndExitCode2WithNothingWritten) {
  fs::path dir = Fresh("bad");
  std::ofstream(dir / "unknown.txt") << "frames 2\nfly 3\n";
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--frames nine", "--frames"},
      {"--no-such-flag", "--no-such-flag"},
      {"--script " + (dir / "missing.txt").string(), "missing.txt"},
      {"--script " + (dir / "unknown.txt").string(), "line 2: fly: unknown command"},
  };
  for (const Case& c : cases) {
    Result r = RunKeelguard(Folders(dir) + " " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST(Runner, TwoRunsWithTheSameSeedScriptAndStepPrintTheSame) {
  auto once = [&](const std::string& name) {
    fs::path dir = Fresh(name);
    std::ofstream(dir / "script.txt") << "frames 30\nkey S\nframes 5\ndump state\ndump game\nquit\n";
    return RunKeelguard("--seed 7 --script " + (dir / "script.txt").string() + " " + Folders(dir)).out;
  };
  std::string a = once("repeat-a"), b = once("repeat-b");
  EXPECT_NE(a.find("state {"), std::string::npos) << a;
  EXPECT_EQ(a, b);
}

TEST(Runner, ReportsTheRunAndSavesWhenItEnds) {
  fs::path dir = Fresh("report");
  Result r = RunKeelguard(Folders(dir) + " --frames 10 --report");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("report {\"frames\":11,"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "data" / "player_state"));
  EXPECT_TRUE(fs::exists(dir / "data" / "gameSpeed"));
}

TEST(Script, ParsingNamesTheLineAndTheProblem) {
  std::istringstream good("# a comment\nframes 3 # trailing\nkey q\ndump game\ntap 10 20\n");
  auto commands = ParseScript(good);
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[1].verb, "key");
  for (const char* bad : {"frames", "frames -1", "key QQ", "dump everything", "tap 1"}) {
    std::istringstream in(bad);
    EXPECT_THROW(ParseScript(in), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace kg
