// `keelguard` in a window, as CI runs it under a virtual display: screenshots of chosen frames, the
// frame figures in the report, and the flag errors of the window options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "RunnerProcess.h"
#include "platform/data/Json.h"

namespace kg::test {

namespace {

namespace fs = std::filesystem;

// Both folders sit under `dir`, so runs given the same `dir` share whatever is saved there.
std::string Folders(const fs::path& dir) {
  return "--data " + (dir / "data").string() + " --config " + (dir / "config").string();
}

// Pixels are three bytes each, row after row with no padding; `rgb` stays empty when the image
// could not be read.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // A lower bound on the image's colours: the step of 21 bytes reads one pixel in seven, each
  // packed into 24 bits. The `i + 2` bound keeps the last read inside the data, and an empty image
  // gives 0.
  int DistinctColors() const {
    std::set<uint32_t> colors;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7) colors.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return static_cast<int>(colors.size());
  }
};

// Asking stb for 3 channels makes the buffer width x height x 3 bytes whatever the file holds;
// `channels` only receives the file's own count. The pixels are copied because stb's buffer must
// be freed here.
Png Load(const fs::path& path) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
  if (!data) return png;
  png.rgb.assign(data, data + static_cast<size_t>(png.width) * static_cast<size_t>(png.height) * 3);
  stbi_image_free(data);
  return png;
}

// A variable that is set but empty still counts as a display.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

TEST(WindowRun, ScreenshotsOfTheGameArePortraitDrawnAndMove) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  fs::path dir = FreshFolder("shots");
  std::vector<Png> shots;
  for (int frame : {5, 90}) {
    fs::path file = dir / ("frame" + std::to_string(frame) + ".png");
    RunResult r = RunKeelguard(Folders(dir) + " --screenshot " + file.string() + " --at " + std::to_string(frame));
    ASSERT_EQ(r.code, 0) << r.out;
    shots.push_back(Load(file));
    ASSERT_GT(shots.back().width, 0) << file;
    // Height over width, so portrait: 720 x 1280 gives 1.778. The tolerance leaves room for
    // whole-pixel rounding.
    EXPECT_NEAR(static_cast<double>(shots.back().height) / shots.back().width, 16.0 / 9.0, 0.01);
    EXPECT_GT(shots.back().DistinctColors(), 40) << "nearly blank: " << file;
  }
  // Each frame comes from its own run, and one differing byte is enough to pass.
  EXPECT_NE(shots[0].rgb, shots[1].rgb);
}

TEST(WindowRun, ReportStatesDrawCallsTrianglesAndCpuTimes) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  fs::path dir = FreshFolder("report");
  RunResult r = RunKeelguard(Folders(dir) + " --frames 20 --report");
  ASSERT_EQ(r.code, 0) << r.out;
  auto at = r.out.find("report ");
  ASSERT_NE(at, std::string::npos) << r.out;
  // Skips the 7 characters of "report " and stops before the newline: with `at` 100 and the
  // newline at 150, it takes 43 characters from 107, the last at 149.
  json::Json report = json::Json::parse(r.out.substr(at + 7, r.out.find('\n', at) - at - 7));
  EXPECT_EQ(report["frames"], 21);  // the frames asked for and the closing one
  const json::Json& render = report["render"];
  EXPECT_EQ(render["frames_drawn"], 19) << "all but the loading scene's frame and the level's first, not yet complete";
  EXPECT_GE(render["draw_calls"]["mean"].get<double>(), 2);
  EXPECT_LE(render["draw_calls"]["peak"].get<double>(), 40);
  EXPECT_GT(render["triangles"]["peak"].get<double>(), 100);
  EXPECT_GT(render["logic_ms"]["mean"].get<double>(), 0);
  EXPECT_GT(render["render_submit_ms"]["mean"].get<double>(), 0);
}

// No skip for the whole test: the cases that need no window still run without a display.
TEST(WindowRun, WindowFlagsRefuseWhatCannotWork) {
  fs::path dir = FreshFolder("flags");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before a run reads it.
  std::ofstream(dir / "short.txt") << "frames 3\nquit\n";
  struct Case {
    std::string args, says;
    int code;
    bool needsDisplay;
  };
  const Case cases[] = {
      {"--headless --screenshot x.png --at 3", "--headless", 2, false},
      {"--at 3", "--screenshot", 2, false},
      {"--screenshot " + (dir / "a.png").string() + " --at 0", "--at", 2, false},
      {"--screenshot " + (dir / "b.png").string() + " --at 50 --script " + (dir / "short.txt").string(),
       "ended before frame 50", 1, true},
      {"--screenshot " + (dir / "no" / "such" / "c.png").string() + " --at 2", "cannot be written", 1, true},
  };
  for (const Case& c : cases) {
    if (c.needsDisplay && !HasDisplay()) continue;
    RunResult r = RunKeelguard(Folders(dir) + " " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  // The run that ended before frame 50 must leave no image behind.
  EXPECT_FALSE(fs::exists(dir / "b.png"));
}

}  // namespace

}  // namespace kg::test
