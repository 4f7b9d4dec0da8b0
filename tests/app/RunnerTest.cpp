// The runner as a user calls it: flags, scripts, exit codes, repeatable output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "RunnerProcess.h"
#include "app/DeveloperKeys.h"
#include "app/Runner.h"
#include "platform/stores/Files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

using Result = test::RunResult;
using test::RunKeelguard;
fs::path Fresh(const std::string& name) { return test::FreshFolder(name); }

// Saves and preferences go into two folders under dir. Runs given the same dir therefore find each
// other's saves, which is how the tests restart the game.
std::string Folders(const fs::path& dir) {
  return "--headless --data " + (dir / "data").string() + " --config " + (dir / "config").string();
}

// Each case must end with code 2 and say what is wrong. The cases share one folder, so a single
// check at the end shows that none of them saved anything.
TEST(Runner, BadInputGetsAClearMessageAndExitCode2WithNothingWritten) {
  fs::path dir = Fresh("bad");
  std::ofstream(dir / "unknown.txt") << "frames 2\nfly 3\n";
  // The NUL is streamed as a char of its own, since a string literal would end at it. Read as a C
  // string, the second line would look like a plain "frames 3000".
  std::ofstream(dir / "nul.txt") << "frames 1\nframes 3000" << '\0' << "\n";
  // A hexadecimal float that strtod would take as 8.
  std::ofstream(dir / "hex.txt") << "wait 0x1p3\n";
  std::ofstream(dir / "huge.txt") << "frames 1\n";
  // 2 << 30 is 2147483648, the size the message must name. Being sparse, the file takes next to no
  // disk space.
  fs::resize_file(dir / "huge.txt", uintmax_t{2} << 30);  // sparse: 2 GB of NUL bytes after the line
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // no writer, no reader: opening it could wait for ever
  const std::string fifo = (dir / "fifo").string();
  struct Case {
    // args is passed on through a shell, since one case redirects its input; says is a part of the
    // expected message and not the whole of it.
    std::string args, says;
  };
  // The devices and the pipe have no size that could be checked in advance, so they are refused by
  // kind. Standard input cannot be, so there the limit must apply while reading.
  const Case cases[] = {
      {"--frames nine", "--frames"},
      {"--no-such-flag", "--no-such-flag"},
      {"--bot=nobody", "--bot: nobody not in {idle,builder,spender}"},
      {"--collector ftp://127.0.0.1:21", "--collector: expected http://HOST:PORT"},
      {"--script " + (dir / "missing.txt").string(), "missing.txt"},
      {"--script " + (dir / "unknown.txt").string(), "line 2: fly: unknown command"},
      {"--script " + (dir / "nul.txt").string(), "script line 2: a NUL byte"},
      {"--script " + (dir / "hex.txt").string(), "script line 1: wait: needs a number of seconds"},
      {"--script " + (dir / "huge.txt").string(), "holds 2147483648 bytes; at most 4194304 are read"},
      {"--script " + (dir / "folder").string(), "folder is not a regular file"},
      {"--script " + fifo, "fifo is not a regular file"},
      {"--script /dev/zero", "/dev/zero is not a regular file"},
      {"--script /dev/full", "/dev/full is not a regular file"},
      {"--script - < /dev/zero", "the script on standard input holds more than 4194304 bytes"},
      {"--analytics /dev/full --frames 5", "--analytics: /dev/full is not a regular file"},
      {"--analytics " + fifo + " --frames 5", "--analytics: cannot write " + fifo},
      {"--audio-out " + fifo + " --frames 5", "the sound file cannot be written: cannot write " + fifo},
  };
  for (const Case& c : cases) {
    // Under a time limit: before these were refused, some waited or grew for ever.
    Result r = test::RunCommand("timeout 60 " + std::string(KEELGUARD_RUNNER) + " " + Folders(dir) + " " + c.args);
    // The timeout command exits with 124 when it has to stop a run, so a run that hangs fails here
    // instead of holding up the suite.
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  // Checked after the last case, so a data folder left by any one of them fails the test.
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST(Runner, TwoRunsWithTheSameSeedScriptAndStepPrintTheSame) {
  // Each run has a fresh folder, or the second would load what the first saved. Their names
  // differ, so the comparison also demands that this output holds no paths.
  auto once = [&](const std::string& name) {
    fs::path dir = Fresh(name);
    std::ofstream(dir / "script.txt") << "frames 30\nkey S\nframes 5\ndump state\ndump game\nquit\n";
    return RunKeelguard("--seed 7 --script " + (dir / "script.txt").string() + " " + Folders(dir)).out;
  };
  std::string a = once("repeat-a"), b = once("repeat-b");
  // Guards the comparison: two runs that failed alike would be equal too.
  EXPECT_NE(a.find("state {"), std::string::npos) << a;
  EXPECT_EQ(a, b);
}

TEST(Runner, ReportsTheRunAndSavesWhenItEnds) {
  fs::path dir = Fresh("report");
  Result r = RunKeelguard(Folders(dir) + " --frames 10 --report");
  EXPECT_EQ(r.code, 0) << r.out;
  // The report counts one frame more than --frames asked for.
  EXPECT_NE(r.out.find("report {\"frames\":11,"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "data" / "player_state"));
  EXPECT_TRUE(fs::exists(dir / "data" / "gameSpeed"));
}

// A line cut into its text and its numbers, so that two lines compare by value whatever the spelling
// of a number ("1.0" or "1", "1e+06" or "1000000"). The report's wall time and speed, the only figures
// that differ between two machines or two runs, are left out.
struct Figures {
  // text always has one entry more than numbers: text[i] stands before numbers[i], and the last
  // entry is the rest of the line. The line {"a":1.0,"b":2} gives the texts {"a": and ,"b": and }
  // with the numbers 1 and 2.
  std::vector<std::string> text;
  std::vector<double> numbers;
  // Exact equality, with no tolerance: both sides are read from decimal text, so equal figures
  // give equal doubles.
  bool operator==(const Figures&) const = default;
};
Figures FiguresOf(std::string line) {
  // Takes the comma after the figure too, so that the rest of the line joins up. The patterns are
  // static because compiling a regex is slow and this runs for every line of long logs.
  static const std::regex kTimed(R"re("(wall_seconds|speed)":[-+.0-9eE]+,?)re");
  // Digits inside names count as numbers as well, and a dash before a digit as a sign. That does
  // no harm, since both lines are cut the same way.
  static const std::regex kNumber(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
  line = std::regex_replace(line, kTimed, "");
  Figures f;
  size_t at = 0;
  for (std::sregex_iterator it(line.begin(), line.end(), kNumber), end; it != end; ++it) {
    // The text between the end of the last number and the start of this one; it may be empty, but
    // is still stored to keep the two lists in step.
    f.text.push_back(line.substr(at, static_cast<size_t>(it->position()) - at));
    f.numbers.push_back(std::stod(it->str()));
    at = static_cast<size_t>(it->position() + it->length());
  }
  // Added even when empty, so a line without numbers gives one text and no number.
  f.text.push_back(line.substr(at));
  return f;
}
// Where two lines' figures first part: the text before the first differing figure, and both figures.
std::string FirstDifference(const Figures& want, const Figures& got) {
  // The tail of what both lines share so far, to show in the message where they part.
  std::string before;
  for (size_t i = 0; i < std::min(want.text.size(), got.text.size()); ++i) {
    // The text before a number is compared before the number itself, so the difference reported is
    // the leftmost one.
    if (want.text[i] != got.text[i])
      return "at \"" + before + "\": text \"" + want.text[i] + "\" or \"" + got.text[i] + "\"";
    // Keeps the last 80 characters. With 100 in all, max(100, 80) - 80 = 20 are cut from the
    // front; with 50, max(50, 80) - 80 = 0 and nothing is. Without the max the unsigned
    // subtraction would wrap round.
    before = (before + want.text[i]).substr(std::max<size_t>(before.size() + want.text[i].size(), 80) - 80);
    if (i < want.numbers.size() && i < got.numbers.size() && want.numbers[i] != got.numbers[i])
      return "at \"" + before + "\": " + std::to_string(want.numbers[i]) + " became " + std::to_string(got.numbers[i]);
    // Added after the cut, so the context may run over 80 by one number until the next round trims
    // it.
    if (i < want.numbers.size()) before += std::to_string(want.numbers[i]);
  }
  // Reached when all that the two have in common agrees, so one line has more pieces than the
  // other.
  return "one line ends early";
}

// The long bot runs of tests/app/reference/runs.txt play exactly as the reference recorded them: every
// log line and every figure of the report but the wall time. A change meant to play differently
// writes the reference again with scripts/bot-reference.sh.
TEST(Runner, LongBotRunsPlayAsTheReferenceRecordedThem) {
  std::ifstream runs(KEELGUARD_REFERENCE "/runs.txt");
  ASSERT_TRUE(runs) << KEELGUARD_REFERENCE "/runs.txt";
  // Counts the runs really played, so that a list with nothing but comments in it cannot pass.
  int played = 0;
  for (std::string line; std::getline(runs, line);) {
    std::istringstream fields(line);
    std::string seed, profile, seconds;
    // Skips comments, and also blank lines or lines with fewer than three fields.
    if (line.starts_with("#") || !(fields >> seed >> profile >> seconds)) continue;
    // Names both the folder of the run and the reference file: seed 7 with the profile idle is
    // compared with bot-idle-7.txt.
    std::string name = "bot-" + profile + "-" + seed;
    fs::path dir = Fresh(name);
    Result r = RunKeelguard(Folders(dir) + " --bot=" + profile + " --seconds " + seconds + " --report --seed " + seed);
    // The output is already in r, so the folder can go before the comparison, which may leave the
    // test early.
    fs::remove_all(dir);
    std::ifstream file(std::string(KEELGUARD_REFERENCE "/") + name + ".txt");
    std::stringstream want;
    want << file.rdbuf();
    std::istringstream a(want.str()), b(r.out);
    std::string wantLine, gotLine;
    int number = 0;
    while (true) {
      // Both lines are read on every round, even when one side has ended, so that the two stay in
      // step and the message can tell which ended first.
      bool moreWant = static_cast<bool>(std::getline(a, wantLine)),
           moreGot = static_cast<bool>(std::getline(b, gotLine));
      ++number;
      if (!moreWant && !moreGot) break;
      ASSERT_TRUE(moreWant && moreGot) << name << " line " << number << ": the output ends "
                                       << (moreWant ? "before" : "after") << " the reference's";
      Figures wanted = FiguresOf(wantLine), got = FiguresOf(gotLine);
      // Stops at the first difference: once two games part, the later lines differ as a
      // consequence and would only bury the cause.
      ASSERT_TRUE(wanted == got) << name << " line " << number << " differs from the reference "
                                 << FirstDifference(wanted, got)
                                 << " (if the game is meant to play differently now, run scripts/bot-reference.sh)";
    }
    ++played;
  }
  EXPECT_GE(played, 1);
}

// Plays a script on the folders of dir and returns the output. A second call with the same dir
// replaces the script but goes on from the saves of the first. The exit code is handed out only on
// request and is not checked here.
std::string RunScript(const fs::path& dir, const std::string& script, int* code = nullptr) {
  std::ofstream(dir / "script.txt") << script;
  Result r = RunKeelguard(Folders(dir) + " --analytics " + (dir / "events.jsonl").string() + " --script " +
                          (dir / "script.txt").string());
  if (code) *code = r.code;
  return r.out;
}

// The lines of `out` that begin with `prefix`.
std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
  // A prefix with its trailing space, such as "game ", picks the lines of one command and no
  // longer word that begins the same.
  std::istringstream lines(out);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

// Three dumps follow one loss: in its own frame, one frame later with the popup open, and after
// the popup's button has started the replay. The wait before the click is there because the button
// cannot be tapped at once.
TEST(Clicks, AWholeLoopPlaysByClicksAlone) {
  fs::path dir = Fresh("loop");
  int code = -1;
  std::string out = RunScript(dir,
                              "frames 3\nkey S\nframes 1\ndump game\nframes 1\ndump game\n"
                              "wait 1.4\nclick button\nwait 1.2\ndump game\ndump state\n",
                              &code);
  EXPECT_EQ(code, 0) << out;
  // In the order of the script's dumps; the count is asserted because each is then used by index.
  std::vector<std::string> games = LinesOf(out, "game ");
  ASSERT_EQ(games.size(), 3u) << out;
  EXPECT_EQ(games[0].find("FailPopup"), std::string::npos) << "not in the frame of the loss";
  EXPECT_NE(games[1].find(R"("windows":["panelControl","FailPopup","FinalDiamands"])"), std::string::npos) << games[1];
  EXPECT_NE(games[2].find(R"("IsGame":true)"), std::string::npos) << games[2];
  // The replay begins with a single unit of level 0 in slot 0.
  EXPECT_NE(out.find(R"("units":[{"slot":0,"level":0}],"slots":[0])"), std::string::npos) << out;
  std::string events = *files::ReadText(dir / "events.jsonl");
  EXPECT_NE(events.find(R"({"event":"replay_game","params":{"count":1},"flush":false})"), std::string::npos) << events;
}

// Code 3 is for a script that is well formed but fails while it plays; code 2 is for input refused
// before the start.
TEST(Clicks, ButtonsListsThePathsAndAClickOnNothingEndsWithCode3) {
  fs::path dir = Fresh("missing");
  int code = -1;
  std::string out = RunScript(dir, "frames 2\nbuttons\nclick button\nframes 5\ndump game\n", &code);
  EXPECT_EQ(code, 3) << out;
  // Only the beginning of the list is compared, so buttons further down may change without
  // breaking the test.
  EXPECT_NE(out.find(R"(buttons ["UI/PauseButton","UI/SpeedButton","UI/panelControl/AddHeroButton",)"),
            std::string::npos)
      << out;
  // The case of the name counts: UI/PauseButton is listed, yet it is no match for "button". The
  // click is the script's third line, the number the message must give.
  EXPECT_NE(out.find("error: script line 3: click: no button a tap reaches whose path ends with button"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("game {"), std::string::npos) << "the script stops there";
  EXPECT_TRUE(fs::exists(dir / "data" / "player_state")) << "and the app still closes as usual";
}

// A script passes only where a finger can: under an open window the buttons it covers are neither
// listed nor clickable.
TEST(Clicks, AnOpenWindowCoversTheButtonsUnderIt) {
  // The window gets 60 frames before the buttons are listed. The click comes last, as its failure
  // ends the script.
  fs::path dir = Fresh("covered");
  int code = -1;
  std::string out = RunScript(dir, "frames 3\nkey M\nkey I\nframes 60\nbuttons\nclick AddHeroButton\n", &code);
  EXPECT_EQ(code, 3) << out;
  std::vector<std::string> listed = LinesOf(out, "buttons ");
  ASSERT_EQ(listed.size(), 1u) << out;
  EXPECT_NE(listed[0].find("UI/Improvements/Window/Cards/Card0"), std::string::npos) << listed[0];
  EXPECT_EQ(listed[0].find("panelControl"), std::string::npos) << "the card panel covers the build panel";
  // The button does exist, so the message has to name it and the widget that covers it, and not
  // just say that nothing was found.
  EXPECT_NE(out.find("click: no button a tap reaches whose path ends with AddHeroButton "
                     "(UI/panelControl/AddHeroButton lies under UI/Improvements/Fade)"),
            std::string::npos)
      << out;

  // In another fresh folder, so that nothing of the card panel's run carries over.
  out = RunScript(Fresh("settings"), "frames 3\nclick PauseButton\nframes 1\nbuttons\n");
  listed = LinesOf(out, "buttons ");
  ASSERT_EQ(listed.size(), 1u) << out;
  EXPECT_NE(listed[0].find("UI/SettingsPopup/Window/CloseSettings"), std::string::npos) << listed[0];
  EXPECT_EQ(listed[0].find("panelControl"), std::string::npos) << "the settings cover the build panel";
}

// Three runs on one folder: the first turns vibration off and quits, the second shows that this
// held, the third resets the game.
TEST(Clicks, TheResetEndsInAFreshGameAndVibrationOffHoldsAfterARestart) {
  fs::path dir = Fresh("reset");
  // The output is not looked at; what this run did shows in the next one's.
  RunScript(dir,
            "frames 3\nkey M\nframes 1\nclick PauseButton\nframes 1\nclick vibration\nframes 1\n"
            "click CloseSettings\nquit\n");
  // The return counts as a loss: the fail popup's button is what a finger can tap, a second later.
  std::string second = RunScript(dir, "frames 3\nwait 2\nclick FailPopup/Window/button\nframes 1\ndump game\n");
  EXPECT_NE(second.find(R"("haptics":{"on":false,"pulses":0})"), std::string::npos) << second;

  // Another return: the last run was left lost, under the fade to its replay, so this start is that
  // replay (no second loss); its upgrade offer turned down, then the settings.
  std::string out = RunScript(dir,
                              "frames 3\nwait 2\nclick NoThanks\nframes 1\n"
                              "click PauseButton\nframes 1\nclick ResetButton\nframes 1\n"
                              "click ResetYes\nframes 4\ndump game\ndump state\n");
  EXPECT_NE(out.find(R"("IsGame":true,"timeScale":1.0)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"(state {"money":0.0,"diamond":0,)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("units":[{"slot":0,"level":0}],"slots":[0])"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("haptics":{"on":true,)"), std::string::npos) << "a fresh record vibrates\n" << out;
  // Goes over every file of the saves, since a copy left beside the record could bring the old
  // game back. The names are matched by their beginning so that copies such as player_state.prev
  // are let through, and their contents are checked as well.
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name.starts_with("player_state") || name.starts_with("gameSpeed")) << name;
    EXPECT_EQ(files::ReadText(e.path())->find("\"diamond\":10"), std::string::npos) << name;
  }
}

// Both kinds of waiting, by seconds and by frames, are used while paused: each must end, or the
// script would never reach its second dump.
TEST(Script, PauseHoldsTheGameUntilResumeAndWaitStillEnds) {
  fs::path dir = Fresh("pause");
  int code = -1;
  std::string out = RunScript(
      dir, "frames 30\ndump game\npause\nwait 2\nframes 60\ndump game\nresume\nframes 30\ndump game\n", &code);
  EXPECT_EQ(code, 0) << out;
  std::vector<std::string> games = LinesOf(out, "game ");
  ASSERT_EQ(games.size(), 3u) << out;
  // The whole line is compared, so any figure that moved during the pause fails the test.
  EXPECT_EQ(games[1], games[0]) << "nothing moved while paused";
  EXPECT_NE(games[2], games[1]) << "and the game runs on after resume";
}

TEST(Script, DumpUiListsEveryWidgetWithItsRectangleAndText) {
  fs::path dir = Fresh("dump-ui");
  std::string out = RunScript(dir, "frames 3\ndump ui\n");
  // Pins the exact form of the first entry, in the canvas's units of 1080 by 1920: the path, then
  // the rectangle, the image and the button mark.
  EXPECT_NE(
      out.find(
          R"(ui {"canvas":[1080.0,1920.0],"widgets":[{"path":"UI/PauseButton","rect":[30.0,40.0,160.0,160.0],"image":"icon_pause","button":true},)"),
      std::string::npos)
      << out;
  EXPECT_NE(out.find(R"({"path":"UI/panelControl/AddHeroButton/Cost","rect":[)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("text":"5","textSize":)"), std::string::npos) << out;
  // Searches the whole dump, so one clipped text anywhere on the screen is enough to fail.
  EXPECT_EQ(out.find(R"("fits":false)"), std::string::npos) << "no clipped text on the game screen\n" << out;
}

TEST(Script, ParsingNamesTheLineAndTheProblem) {
  std::istringstream good("# a comment\nframes 3 # trailing\nkey q\ndump game\ndump ui\ntap 10 20\n");
  auto commands = ParseScript(good);
  // Six lines but five commands: a comment line gives none, which is why commands[1] below is the
  // key.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[1].verb, "key");
  // In turn: a missing number, a negative one, a key of two letters, an unknown thing to dump, and
  // a tap with one coordinate.
  for (const char* bad : {"frames", "frames -1", "key QQ", "dump everything", "tap 1"}) {
    std::istringstream in(bad);
    EXPECT_THROW(ParseScript(in), std::invalid_argument) << bad;
  }
}

TEST(Script, NumbersAreReadWholeAndChecked) {
  // Each was read as something else (1e19 frames as 1, 2e2 as 2) or ended the run with an uncaught error.
  for (const char* bad :
       {"frames 99999999999999999999", "frames 1e19", "frames 2e2", "frames 1.5", "frames 0x10", "frames +3",
        "tap 1e39 0", "tap 0 nan", "tap inf 1", "wait 1e-400", "wait 1e400", "wait -1", "wait nan", "wait 3s"}) {
    std::istringstream in(std::string("frames 1\n") + bad + "\n");
    try {
      // Written as try and catch because the message is checked too. Only invalid_argument is
      // caught, so an out_of_range escaping from a number conversion would fail the test.
      ParseScript(in);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("script line 2"), std::string::npos) << e.what();
    }
  }
  // The accepted side of the limits: 9223372036854775807 is 2^63 - 1, the largest signed 64-bit
  // value. The exponent in 1e3 is fine for a coordinate, while frames takes plain digits only.
  std::istringstream good("frames 9223372036854775807\nwait 0.25\ntap -5.5 1e3\n");
  auto commands = ParseScript(good);
  EXPECT_EQ(commands[0].frames, 9223372036854775807LL);
  // Exact comparisons are right here, as 0.25, -5.5 and 1000 have exact binary forms.
  EXPECT_EQ(commands[1].seconds, 0.25);
  EXPECT_EQ(commands[2].x, -5.5f);
  EXPECT_EQ(commands[2].y, 1000.f);
  // The same kind of error through the runner itself: 1e39 is past the largest float, about
  // 3.4e38, and must end the run with code 2 and not as an uncaught exception.
  fs::path dir = Fresh("bad-number");
  std::ofstream(dir / "script.txt") << "frames 2\ntap 1e39 0\n";
  Result r = RunKeelguard(Folders(dir) + " --script " + (dir / "script.txt").string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("error: script line 2: tap:"), std::string::npos) << r.out;
}

// A start that went on to the game screen, not one left on the loading scene.
bool InTheLevel(const std::string& out) { return out.find(R"(game {"scene":"level")") != std::string::npos; }

// Each case puts something unusable or extreme where the game looks for its saves. The start must
// neither wait on it nor crash, but reach the level.
TEST(Runner, AStartWithAnyStoredTextOrFileGoesOnToTheLevel) {
  struct Case {
    const char* name;
    // Called with the data folder, which exists by then, before the game starts.
    std::function<void(const fs::path& data)> store;
  };
  const Case cases[] = {
      {"a pipe for the record", [](const fs::path& d) { ::mkfifo((d / "player_state").c_str(), 0644); }},
      {"a pipe for the copy",
       [](const fs::path& d) {
         // A record that is cut off, so that the start has a reason to turn to the copy, which
         // here is a pipe.
         std::ofstream(d / "player_state") << "{";
         ::mkfifo((d / "player_state.prev").c_str(), 0644);
       }},
      {"a pipe for the speed", [](const fs::path& d) { ::mkfifo((d / "gameSpeed").c_str(), 0644); }},
      {"a folder for the record", [](const fs::path& d) { fs::create_directories(d / "player_state"); }},
      {"deep nesting",
       [](const fs::path& d) {
         // 65,625 arrays inside one another, balanced and so well formed; a parser that calls
         // itself for each level could run out of stack.
         std::ofstream(d / "player_state")
             << R"({"money":)" << std::string(65'625, '[') << std::string(65'625, ']') << "}";
       }},
      {"a wave past the float's range",
       [](const fs::path& d) { std::ofstream(d / "player_state") << R"({"indexWinGroup":1000,"isFirstGame":true})"; }},
  };
  for (const Case& c : cases) {
    fs::path dir = Fresh("start");
    fs::create_directories(dir / "data");
    // Has to come before the run, since the saves are read at the start.
    c.store(dir / "data");
    std::ofstream(dir / "script.txt") << "frames 3\ndump game\n";
    Result r = RunKeelguard("--bot --seconds 200 " + Folders(dir) + " --script " + (dir / "script.txt").string());
    // Only the first 2000 characters are shown, as a message that quotes a stored text could be
    // very long.
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out.substr(0, 2000);
    EXPECT_TRUE(InTheLevel(r.out)) << c.name << "\n" << r.out.substr(0, 2000);
    // This record is valid JSON with a far-off wave number, so it must play without any error; the
    // other cases may well report one.
    if (std::string(c.name).starts_with("a wave")) {
      EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out.substr(0, 2000);
    }
  }
}

// One table of developer keys: --help and docs/runner.md list every key with what it does, in order.
TEST(Runner, HelpAndTheDocsListTheDeveloperKeysOfTheTable) {
  Result help = RunKeelguard("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find(DeveloperKeyHelp()), std::string::npos) << help.out;
  // A doc that cannot be opened gives no rows, which then fail against the table.
  std::ifstream doc(KEELGUARD_SCRIPTS "/../docs/runner.md");
  std::vector<std::string> rows;
  // Picks the rows whose first cell is a single capital between backquotes: the backquotes are
  // characters 2 and 4, the letter is character 3. The size check comes before the indexing.
  for (std::string line; std::getline(doc, line);)
    if (line.starts_with("| `") && line.size() > 6 && line[4] == '`' && line[3] >= 'A' && line[3] <= 'Z')
      rows.push_back(line);
  std::vector<std::string> want;
  // Keys count from A as 0, so 16 is Q. The row is built exactly as the docs must spell it, spaces
  // and closing bar included.
  for (const DeveloperKey& k : DeveloperKeyTable())
    want.push_back(std::string("| `") + static_cast<char>('A' + static_cast<int>(k.key)) + "` | " + k.what + " |");
  // Compares the two lists whole, so a missing, extra or misplaced row fails as surely as a
  // changed text.
  EXPECT_EQ(rows, want) << "docs/runner.md's developer keys differ from src/app/DeveloperKeys.cpp";
}

// Opening a pipe for reading normally blocks until somebody writes to it, and here nobody does, so
// the start has to see what kind of file it is first.
TEST(Runner, APreferencesPipeIsNotWaitedFor) {
  fs::path dir = Fresh("prefs-pipe");
  fs::create_directories(dir / "config");
  ::mkfifo((dir / "config" / "preferences.json").c_str(), 0644);
  // The script thus meets the pipe twice: when the preferences are read at the start, and again
  // when they are cleared.
  std::ofstream(dir / "script.txt") << "frames 3\nkey Q\nframes 2\n";  // Q clears the preferences
  Result r = RunKeelguard(Folders(dir) + " --script " + (dir / "script.txt").string());
  // Preferences that cannot be read are reported but do not fail the run, unlike the bad flags and
  // scripts that end with code 2.
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("preferences.json is not a regular file"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kg
