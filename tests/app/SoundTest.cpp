// The game's sounds as a player hears them: the shipped bank renders every effect, a busy wave's worth
// of shots never clips, and the runner's --audio-out writes the run's sound, the same every time, with
// the music exactly when the record's music setting is on (levels measured by sox).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "AudioCapture.h"
#include "RunnerProcess.h"
#include "app/Content.h"
#include "app/GameSounds.h"
#include "platform/AudioMixer.h"
#include "platform/Engine.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

TEST(GameSounds, EveryEffectSoundsAndABusyWaveNeverClips) {
  const Content content = Content::Load(Content::DefaultFolder());
  for (std::string_view name : sounds::kEffects) {
    std::vector<float> s = RenderSound(*content.Sounds().Sound(name));
    EXPECT_GT(s.size(), 1000u) << name;
    EXPECT_LT(s.size(), static_cast<size_t>(2 * kAudioRate)) << name << ": effects stay short";
  }

  Engine engine{Engine::Config{}};
  std::vector<int16_t> mix;
  engine.audio().SetBank(content.Sounds());
  engine.audio().SetOutput(std::make_unique<test::AudioCapture>(&mix));
  engine.audio().PlayMusic(sounds::kBattleMusic);
  for (int frame = 0; frame < 180; ++frame) {
    for (int hero = 0; hero < 3; ++hero)
      for (std::string_view shot : sounds::kShot) engine.audio().Play(shot);
    for (std::string_view hit : {sounds::kHit, sounds::kHit, sounds::kEnemyDeath, sounds::kCoin})
      engine.audio().Play(hit);
    if (frame % 20 == 0) engine.audio().Play(sounds::kExplosion);
    engine.Tick(1.f / 60.f);
  }
  int peak = 0;
  double sum = 0;
  for (int16_t v : mix) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    sum += static_cast<double>(v) * v;
  }
  EXPECT_LE(peak, static_cast<int>(AudioMixer::kCeiling * 32767.f) + 1) << "within the limiter's ceiling";
  EXPECT_GT(std::sqrt(sum / static_cast<double>(mix.size())) / 32768.0, 0.1) << "and plainly audible";
}

// ---- The runner's --audio-out --------------------------------------------------------------------

struct Levels {
  double seconds = -1, peak = -1, rms = -1;
};

// sox's own measurement of a WAV file, from second `from` on.
Levels Measure(const fs::path& wav, double from = 0) {
  std::string command = "sox " + wav.string() + " -n trim " + std::to_string(from) + " stat 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  pclose(pipe);
  Levels l;
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(Length \(seconds\):\s+([0-9.]+))"))) l.seconds = std::stod(m[1]);
  if (std::regex_search(out, m, std::regex(R"(Maximum amplitude:\s+([0-9.]+))"))) l.peak = std::stod(m[1]);
  if (std::regex_search(out, m, std::regex(R"(RMS\s+amplitude:\s+([0-9.]+))"))) l.rms = std::stod(m[1]);
  EXPECT_GE(l.rms, 0) << out;
  return l;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

test::RunResult RunHeadless(const fs::path& dir, const std::string& args) {
  return test::RunKeelguard("--headless --data " + (dir / "data").string() + " --config " + (dir / "config").string() +
                            " " + args);
}

TEST(AudioOut, TheMusicPlaysExactlyWhenTheRecordSaysSoTheSameEveryTime) {
  const fs::path dir = test::FreshFolder("audio");
  RunHeadless(dir, "--seconds 2 --audio-out " + (dir / "fresh.wav").string());
  Levels fresh = Measure(dir / "fresh.wav");
  EXPECT_NEAR(fresh.seconds, 121 / 60.0, 1e-3) << "the run's length: 120 frames and the closing one";
  EXPECT_EQ(fresh.peak, 0) << "a fresh record has the music off";

  // The MUSIC switch in the settings window (which pauses the game until it is closed).
  std::ofstream(dir / "on.txt") << "frames 3\nclick PauseButton\nframes 1\nclick music\nframes 1\nclick CloseSettings\n"
                                   "wait 3\n";
  for (const char* name : {"on-a.wav", "on-b.wav"}) {
    fs::remove_all(dir / "data");
    test::RunResult r =
        RunHeadless(dir, "--script " + (dir / "on.txt").string() + " --audio-out " + (dir / name).string());
    EXPECT_EQ(r.code, 0) << r.out;
  }
  EXPECT_GT(Measure(dir / "on-a.wav", 0.5).rms, 0.05) << "the battle music";
  EXPECT_EQ(Bytes(dir / "on-a.wav"), Bytes(dir / "on-b.wav")) << "the same script gives the same file";

  RunHeadless(dir, "--seconds 2 --audio-out " + (dir / "kept.wav").string());
  EXPECT_GT(Measure(dir / "kept.wav", 0.5).rms, 0.05) << "the setting holds in the next run";
}

TEST(AudioOut, ABadFileOrAWindowIsRefusedWithCode2) {
  const fs::path dir = test::FreshFolder("audio-bad");
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--headless --audio-out " + (dir / "missing" / "a.wav").string(), "the sound file"},
      {"--audio-out " + (dir / "a.wav").string(), "--headless"},
  };
  for (const Case& c : cases) {
    test::RunResult r = test::RunKeelguard(c.args + " --data " + (dir / "data").string() + " --frames 5");
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is stored";
}

}  // namespace
}  // namespace kg
