// The game's sounds as a player hears them: the shipped bank renders every effect, a busy wave's worth
// of shots never clips, every kind of moment of a game plays its sound and the pause holds them, and
// the runner's --audio-out writes the run's sound, the same every time, with the music exactly when
// the record's music setting is on and a busy wave loud within the limiter's ceiling (levels measured
// by sox).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>

#include "AudioCapture.h"
#include "GameHost.h"
#include "RunnerProcess.h"
#include "UiDriver.h"
#include "app/Content.h"
#include "app/GameDump.h"
#include "app/GameSounds.h"
#include "core/DataBase.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "ui/UiScript.h"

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

// Four heroes against a wave, the build buttons, the settings, a card, a loss and a win: each
// moment plays its sound through the game's events, and nothing of the game sounds while it waits.
TEST(GameSounds, EveryMomentOfAGameIsHeardAndThePauseHoldsTheGamesSounds) {
  test::GameHost host;
  Audio& audio = host.engine().audio();
  audio.SetBank(host.content().Sounds());
  PlayerState& s = DataBase::PlayerState();
  s.slots = {0, 1, 2, 3};
  s.units.clear();
  for (int slot = 0; slot < 4; ++slot) s.units.push_back(std::make_shared<UnitItem>(UnitItem{slot, slot}));
  s.indexGroup = 10;
  s.money = 1000;
  host.Boot();
  host.Seconds(8);
  for (int level = 0; level < 4; ++level)
    EXPECT_GT(audio.PlayCount(sounds::kShot[static_cast<size_t>(level)]), 0) << "a shot of level " << level;
  for (std::string_view sound : {sounds::kHit, sounds::kEnemyDeath}) EXPECT_GT(audio.PlayCount(sound), 0) << sound;
  EXPECT_EQ(audio.Music(), sounds::kBattleMusic);
  EXPECT_FALSE(audio.MusicOn()) << "a fresh record has the music off";
  EXPECT_TRUE(audio.EffectsOn());

  struct Step {
    const char* button;
    std::string_view sound;
  };
  for (const Step& step : {Step{"AddSlotButton", sounds::kSlotOpened}, Step{"AddHeroButton", sounds::kHeroPlaced},
                           Step{"MergeButton", sounds::kMerge}}) {
    const int before = audio.PlayCount(step.sound), taps = audio.PlayCount(sounds::kTap);
    ASSERT_TRUE(test::Click(host, step.button)) << step.button;
    EXPECT_EQ(audio.PlayCount(step.sound), before + 1) << step.button;
    EXPECT_EQ(audio.PlayCount(sounds::kTap), taps + 1) << step.button << " is tapped";
  }

  ASSERT_TRUE(test::Click(host, "PauseButton"));
  std::vector<int> counts;
  for (const SoundDef& sound : host.content().Sounds().sounds) counts.push_back(audio.PlayCount(sound.name));
  host.Seconds(2);
  for (size_t i = 0; i < counts.size(); ++i)
    EXPECT_EQ(audio.PlayCount(host.content().Sounds().sounds[i].name), counts[i])
        << host.content().Sounds().sounds[i].name << " while the settings pause the game";
  ASSERT_TRUE(test::Click(host, "CloseSettings"));

  host.engine().input().QueueKey(Key::U);  // the card panel
  host.Tick(40);
  ASSERT_TRUE(test::Click(host, "Card0"));
  EXPECT_EQ(audio.PlayCount(sounds::kCardChosen), 1);

  for (int second = 0; second < 60 && audio.PlayCount(sounds::kWaveBanner) == 0; ++second) {
    if (test::Showing(UiScript::instance->Improvements.Get())) {  // the kills earned a card
      ASSERT_TRUE(test::Click(host, "Card0"));
    }
    host.Seconds(1);
  }
  EXPECT_EQ(audio.PlayCount(sounds::kWaveBanner), 1) << "the banner of the cleared wave";
  host.Seconds(1);
  EXPECT_GT(audio.PlayCount(sounds::kCoin), 0) << "the wave's coins, collected as it ends";
  host.engine().input().QueueKey(Key::S);  // the run is lost
  host.Tick(3);
  EXPECT_EQ(audio.PlayCount(sounds::kFail), 1);
  host.engine().input().QueueKey(Key::W);
  host.Tick();
  EXPECT_EQ(audio.PlayCount(sounds::kWin), 1);
  EXPECT_EQ(host.Errors(), std::vector<std::string>{});
}

// ---- The runner's --audio-out --------------------------------------------------------------------

struct Levels {
  double seconds = -1, peak = -1, rms = -1;
};

// sox's own measurement of a WAV file, from second `from` on (for `length` seconds).
Levels Measure(const fs::path& wav, double from = 0, double length = 0) {
  std::string command = "sox " + wav.string() + " -n trim " + std::to_string(from) +
                        (length > 0 ? " " + std::to_string(length) : "") + " stat 2>&1";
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
  // The effects switched off (the first wave is in the heroes' reach at once): only music could sound.
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "preferences.json") << R"({"sound":0})";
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

// Five heroes of level 3 against a late wave, then two seconds in the settings, which pause the game:
// the fight is loud and never passes the limiter's ceiling; in the settings nothing sounds with the
// music off, and with it on the music goes on.
TEST(AudioOut, ABusyWaveIsLoudWithinTheCeilingAndMusicOffLeavesOnlyTheEffects) {
  const fs::path dir = test::FreshFolder("audio-busy");
  std::ofstream(dir / "busy.txt") << "wait 10\nclick PauseButton\nwait 2\nclick CloseSettings\nwait 0.5\n";
  for (bool music : {false, true}) {
    PlayerState record;
    record.music = music;
    record.slots = {0, 1, 2, 3, 4};
    for (int slot = 0; slot < 5; ++slot) record.units.push_back(std::make_shared<UnitItem>(UnitItem{slot, 3}));
    record.indexGroup = 30;
    record.indexWinGroup = 29;
    record.Improvements = 6;  // a long run's card choices: the next takes many kills, so no card stops the fight
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "player_state") << ToSaveText(record);
    const fs::path wav = dir / (music ? "music.wav" : "effects.wav");
    test::RunResult r = RunHeadless(dir, "--script " + (dir / "busy.txt").string() + " --audio-out " + wav.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const Levels fight = Measure(wav, 6, 4), settings = Measure(wav, 10.2, 1.7);
    EXPECT_GT(fight.rms, 0.05) << "music " << music << ": the shots, hits and deaths of the wave";
    EXPECT_LE(fight.peak, AudioMixer::kCeiling + 1e-4) << "music " << music;
    if (music)
      EXPECT_GT(settings.rms, 0.05) << "the music goes on in the settings";
    else
      EXPECT_EQ(settings.peak, 0) << "the game waits, and with the music off nothing sounds";
  }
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
