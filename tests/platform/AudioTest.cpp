// Sound: the synthesiser renders what a definition says, patterns read as written, the mixer keeps its
// voice limits and never lets a sample past the ceiling, and the audio service renders a run the same
// way every time, with its switches and pauses deciding what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "AudioCapture.h"
#include "TempFolders.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Engine.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// ---- Helpers -------------------------------------------------------------------------------------

int Peak(std::span<const int16_t> s) {
  int peak = 0;
  // Widened to int first, so that the lowest sample, -32768, gives 32768, which an int16_t cannot
  // hold. An empty stretch has peak 0.
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

double Rms(std::span<const int16_t> s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// A view into s, so s must outlive it and stay unchanged. Both ends are clamped to the samples
// there are: a stretch past the end comes back short or empty, and a check for silence means
// something only if the run was long enough to fill it. The sizes are unsigned, so from must not
// be after to.
std::span<const int16_t> Seconds(const std::vector<int16_t>& s, double from, double to) {
  auto at = [&](double t) { return std::min(s.size(), static_cast<size_t>(t * kAudioRate)); };
  return std::span<const int16_t>(s).subspan(at(from), at(to) - at(from));
}

// Frequency from the rising zero crossings of a stretch of samples.
double Frequency(std::span<const float> s) {
  // A tone with one rising crossing a cycle gives cycles per stretch, scaled to a second: 22
  // crossings in a tenth of a second are 220 Hz. One crossing more or less shifts the result by
  // rate / size, so short stretches measure coarsely.
  int rising = 0;
  for (size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0.f && s[i] >= 0.f;
  return rising * static_cast<double>(kAudioRate) / static_cast<double>(s.size());
}

// With no attack and no release, the tone lasts exactly its length, and the tests can work out
// durations from that alone.
Tone Beep(float frequency, float length) {
  Tone t;
  t.wave = Wave::sine;
  t.frequency = frequency;
  t.attack = 0;
  t.length = length;
  t.release = 0;
  return t;
}

// A small bank: a long game tone, a jittered shot, an interface click, and two bars of music.
SoundBank Fixture() {
  // The validation cases reach into this bank by index: hum, shot and click are sounds 0 to 2, and
  // lead and kick are tracks 0 and 1 of the one tune. Keep the order, or change those cases too.
  SoundBank bank;
  // Levels that add up below the limiter's ceiling, so that mixes compare exactly.
  bank.sounds.push_back({"hum", 0.3f, 2, 0.f, false, {Beep(220, 1.0f)}});
  Tone shot = Beep(900, 0.08f);
  shot.wave = Wave::square;
  shot.slide = -12;
  bank.sounds.push_back({"shot", 0.4f, 3, 1.f, false, {shot}});
  // The one sound marked true: it answers a touch, and the pause test relies on it playing while
  // game time stands still.
  bank.sounds.push_back({"click", 0.3f, 2, 0.f, true, {Beep(1500, 0.03f)}});
  // Lead has 16 steps and kick 8, bar lines not counted, so kick fits the loop exactly twice.
  // Validation asks for such a fit.
  MusicTrack lead{"lead", Beep(440, 0.1f), 0.25f, 0.8f, 2, "C4 - E4 . G4 - - . | A4 . G4 . E4 - - ."};
  MusicTrack kick{"kick", Beep(80, 0.1f), 0.3f, 0.8f, 2, "x . . . x . . ."};
  bank.music.push_back({"tune", 120.f, 4, {lead, kick}});
  return bank;
}

// A headless engine whose sound goes to `samples`.
struct Rig {
  Engine engine{Engine::Config{}};
  std::vector<int16_t> samples;
  std::vector<std::string> errors;
  explicit Rig(SoundBank bank = Fixture()) {
    // The log sink keeps this Rig's address and the capture keeps that of its samples, so a Rig
    // must stay where it was built.
    engine.log().SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
    engine.audio().SetBank(std::move(bank));
    engine.audio().SetOutput(std::make_unique<test::AudioCapture>(&samples));
  }
  Audio& audio() { return engine.audio(); }
  void Run(double seconds) {
    // Rounded, so that a product just under a whole number does not lose a frame. 0.25 s is 15
    // frames of 735 samples each, 11025 in all. The frame time passed in is the same whatever the
    // game's time scale.
    for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) engine.Tick(1.f / 60.f);
  }
};

// ---- Synthesiser ---------------------------------------------------------------------------------

TEST(Synth, RendersTheLengthPitchAndLevelItDescribes) {
  struct Case {
    const char* what;
    Tone tone;
    double seconds, startHz, endHz;
  };
  Tone slide = Beep(880, 0.4f);
  slide.slide = -12;
  Tone arpeggio = Beep(440, 0.1f);
  // Two notes 0.1 s apart, the second lasting its full 0.1 s, make the 0.2 s expected below. The
  // end is measured inside the second note, an octave up at 880 Hz.
  arpeggio.notes = {0, 12};
  arpeggio.noteTime = 0.1f;
  // 0.1 s of delay, 0.2 s of tone and 0.05 s of release make 0.35 s. The first tenth, 0.035 s,
  // lies wholly in the delay, hence the start frequency of 0.
  Tone late = Beep(500, 0.2f);
  late.delay = 0.1f;
  late.release = 0.05f;
  const Case cases[] = {
      {"a plain tone", Beep(441, 0.3f), 0.3, 441, 441},
      {"an octave slide down (measured at 80%)", slide, 0.4, 880, 880 * std::exp2(-0.8)},
      {"an arpeggio a note apart", arpeggio, 0.2, 440, 880},
      {"a delayed tone with a release", late, 0.35, 0, 500},
  };
  for (const Case& c : cases) {
    SoundDef sound{"s", 0.5f, 1, 0.f, false, {c.tone}};
    std::vector<float> s = RenderSound(sound);
    EXPECT_NEAR(static_cast<double>(s.size()) / kAudioRate, c.seconds, 2.0 / kAudioRate) << c.what;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_FLOAT_EQ(peak, 0.5f) << c.what << ": the peak is the sound's volume";
    const size_t tenth = s.size() / 10;
    // The tolerance has a fixed part because a tenth of a sound is short: in 0.03 s, one crossing
    // is worth 33 Hz.
    EXPECT_NEAR(Frequency(std::span<const float>(s).first(tenth)), c.startHz, c.startHz * 0.06 + 15) << c.what;
    // From 70% to 90% of the sound, so its middle is at 80%. The slide has then fallen 0.8 of its
    // octave, from 880 Hz to about 505 Hz. The last tenth is left out, which keeps most of the
    // release out of the measurement.
    EXPECT_NEAR(Frequency(std::span<const float>(s).subspan(s.size() - 3 * tenth, 2 * tenth)), c.endHz,
                c.endHz * 0.06 + 15)
        << c.what;
  }
}

TEST(Synth, PatternsReadNotesHoldsAndRests) {
  MusicTrack track;
  track.instrument.frequency = 100;
  // The bar line takes no step, so there are seven. C4 is held over steps 0 and 1, step 2 rests, x
  // at step 3 sounds at the instrument's own 100 Hz, and A4 fills steps 4 to 6.
  track.pattern = "C4 - . x | A4 - -";
  Pattern p = ParsePattern(track);
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(p.steps, 7);
  ASSERT_EQ(p.notes.size(), 3u);
  EXPECT_EQ((std::pair{p.notes[0].step, p.notes[0].steps}), (std::pair{0, 2}));
  EXPECT_NEAR(p.notes[0].frequency, 261.63f, 0.01f);
  EXPECT_EQ((std::pair{p.notes[1].step, p.notes[1].frequency}), (std::pair{3, 100.f}));
  EXPECT_EQ((std::pair{p.notes[2].step, p.notes[2].steps}), (std::pair{4, 3}));
  EXPECT_FLOAT_EQ(p.notes[2].frequency, 440.f);

  // Problems count steps from 1, while the notes above count from 0. A rest ends a note, so a hold
  // after one has nothing to hold.
  const std::pair<const char*, const char*> bad[] = {
      {"- C4", "step 1: \"-\" holds a note, but no note sounds before it"},
      {"C4 . -", "step 3: \"-\" holds a note"},
      {"C4 H2", "step 2: \"H2\" is not a note"},
      {"C#", "step 1: \"C#\" is not a note"},
      {" | ", "empty"},
  };
  for (auto [pattern, says] : bad) {
    track.pattern = pattern;
    // A pattern wrongly accepted has an empty problem text, in which nothing is found, so it fails
    // here too.
    EXPECT_NE(ParsePattern(track).problem.find(says), std::string::npos)
        << pattern << ": " << ParsePattern(track).problem;
  }
}

TEST(Synth, ValidationNamesTheField) {
  struct Case {
    std::function<void(SoundBank&)> spoil;
    std::string says;
  };
  // Each case breaks one thing in a fresh copy of the bank. The last leaves kick with 3 steps,
  // which do not go into lead's 16.
  const Case cases[] = {
      {[](SoundBank& b) { b.sounds[0].voices = 0; }, "sounds[0].voices: must be 1 to 16"},
      {[](SoundBank& b) { b.sounds[1].name = "hum"; }, "sounds[1].name: used twice"},
      {[](SoundBank& b) { b.sounds[1].tones.clear(); }, "sounds[1].tones: empty"},
      {[](SoundBank& b) { b.sounds[1].tones[0].length = 9; },
       "sounds[1].tones[0].length: the tone lasts more than 5 seconds"},
      {[](SoundBank& b) { b.sounds[2].tones[0].resonance = 2; }, "sounds[2].tones[0].resonance"},
      {[](SoundBank& b) { b.music[0].tempo = 0; }, "music[0].tempo"},
      {[](SoundBank& b) { b.music[0].tracks[1].pattern = "x . ."; },
       "music[0].tracks[1].pattern: its steps do not fit the loop (the longest pattern) evenly"},
  };
  // The untouched bank has to pass first, or a problem found below might not come from the
  // spoiling.
  EXPECT_TRUE(Validate(Fixture()).Empty()) << Validate(Fixture()).Joined();
  for (const Case& c : cases) {
    SoundBank bank = Fixture();
    c.spoil(bank);
    EXPECT_NE(Validate(bank).Joined().find(c.says), std::string::npos) << Validate(bank).Joined();
  }
}

// ---- Mixer ---------------------------------------------------------------------------------------

int Add(AudioMixer& mixer, std::vector<float> samples, int voiceLimit) {
  // The lambda keeps its own copy of the samples, so the mixer can call it after this function has
  // returned. The id returned is what Play and Voices take.
  return mixer.AddSound([samples] { return samples; }, voiceLimit, AudioBus::game);
}

// Moves the mixer on by count samples, so successive calls give successive stretches of one mix.
std::vector<float> Mixed(AudioMixer& mixer, size_t count) {
  std::vector<float> out(count);
  mixer.Mix(out);
  return out;
}

TEST(Mixer, AQuietMixPassesUnchangedOneLookAheadLater) {
  AudioMixer mixer;
  std::vector<float> tone = RenderSound({"t", 0.4f, 1, 0.f, false, {Beep(300, 0.05f)}});
  mixer.Play(Add(mixer, tone, 1));
  // The output runs kLookahead samples behind, so that many more are mixed to get the end of the
  // tone out.
  std::vector<float> out = Mixed(mixer, tone.size() + AudioMixer::kLookahead);
  for (size_t i = 0; i < tone.size(); ++i) ASSERT_FLOAT_EQ(out[i + AudioMixer::kLookahead], tone[i]) << i;
}

TEST(Mixer, AVoiceLimitReplacesTheOldestVoice) {
  AudioMixer limited, exact;
  // At level 0.05 even ten voices together reach just 0.5, which keeps the limiter out of the
  // comparison. The tone lasts 0.2 s, 8820 samples, so the three voices left are still sounding
  // after the 4000 mixed below.
  std::vector<float> tone = RenderSound({"t", 0.05f, 1, 0.f, false, {Beep(300, 0.2f)}});
  int a = Add(limited, tone, 3), b = Add(exact, tone, 3);
  for (int i = 0; i < 10; ++i) limited.Play(a);
  for (int i = 0; i < 3; ++i) exact.Play(b);
  EXPECT_EQ(limited.Voices(a), 3);
  std::vector<float> many = Mixed(limited, 4000), three = Mixed(exact, 4000);
  EXPECT_EQ(limited.Voices(), 3) << "the replaced voices have faded out";
  // The seven replaced voices need kFadeSamples to die away, and what is heard lags by kLookahead;
  // before both have passed, the two mixes may differ.
  for (size_t i = AudioMixer::kFadeSamples + AudioMixer::kLookahead; i < many.size(); ++i)
    ASSERT_NEAR(many[i], three[i], 1e-6f) << "ten plays sound like three, from sample " << i;
}

TEST(Mixer, NoSampleEverPassesTheCeiling) {
  AudioMixer mixer;
  for (int s = 0; s < 12; ++s) {
    Tone t = Beep(110.f * static_cast<float>(s + 1), 0.5f);
    t.wave = s % 2 ? Wave::square : Wave::saw;
    // Twelve full-level sounds with four plays each, exactly their limit, so no voice is replaced
    // and 48 sound together.
    int id = Add(mixer, RenderSound({"loud", 1.f, 1, 0.f, false, {t}}), 4);
    for (int k = 0; k < 4; ++k) mixer.Play(id, 1.f + 0.01f * static_cast<float>(k), k * 300);
  }
  EXPECT_EQ(mixer.Voices(), 48);
  float peak = 0;
  // 30 blocks of 735 samples are half a second, the length of the tones.
  for (int block = 0; block < 30; ++block)
    for (float v : Mixed(mixer, 735)) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, AudioMixer::kCeiling);
  // Without this, a mixer that put out silence would pass the check above.
  EXPECT_GT(peak, 0.8f) << "and the mix is still loud";
}

// ---- The audio service ---------------------------------------------------------------------------

// Two seconds of music with shots every few frames and a click.
void Scenario(Rig& rig, bool music, bool effects) {
  if (music) rig.audio().PlayMusic("tune");
  // 120 frames with a shot on every fourth, 30 in all. The calls fall on the same frames whichever
  // parts are asked for, so that runs can be compared sample for sample.
  for (int frame = 0; frame < 120; ++frame) {
    if (effects && frame % 4 == 0) rig.audio().Play("shot");
    if (effects && frame == 30) rig.audio().Play("click");
    rig.engine.Tick(1.f / 60.f);
  }
}

TEST(AudioService, ARunRenderedTwiceGivesTheSameWavFile) {
  auto render = [](const fs::path& path) {
    Engine engine{Engine::Config{}};
    engine.audio().SetBank(Fixture());
    engine.audio().SetOutput(std::make_unique<WavFileOutput>(path));
    engine.audio().PlayMusic("tune");
    for (int frame = 0; frame < 150; ++frame) {
      if (frame % 3 == 0) engine.audio().Play("shot");
      engine.Tick(frame % 2 ? 1.f / 60.f : 1.f / 30.f);
    }
    // Closed before the file is read back, while the engine still exists; an empty text means no
    // error.
    EXPECT_EQ(engine.audio().CloseOutput(), "");
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path dir = test::FreshFolder("audio");
  std::vector<char> a = render(dir / "keelguard-audio-a.wav"), b = render(dir / "keelguard-audio-b.wav");
  // Half of the 150 frames last 1/60 s and half 1/30 s: 3.75 s, or 165375 samples. At two bytes
  // each after a 44-byte header, the file has 330794 bytes.
  const double seconds = 75 / 60.0 + 75 / 30.0;
  ASSERT_EQ(a.size(), 44 + 2 * static_cast<size_t>(std::llround(seconds * kAudioRate)))
      << "the frame time, to the sample";
  EXPECT_EQ(std::string(a.begin(), a.begin() + 4), "RIFF");
  EXPECT_TRUE(a == b);
  // Two silent files would be equal as well, so a good part of the bytes must be other than zero.
  EXPECT_GT(std::count_if(a.begin() + 44, a.end(), [](char c) { return c != 0; }), 100000);
}

TEST(AudioService, TheSwitchesDecideWhatIsHeard) {
  auto render = [](bool music, bool effects, bool musicOn, bool effectsOn) {
    Rig rig;
    rig.audio().SetMusicOn(musicOn);
    rig.audio().SetEffectsOn(effectsOn);
    Scenario(rig, music, effects);
    return rig.samples;
  };
  const std::vector<int16_t> musicOnly = render(true, false, true, true), effectsOnly = render(false, true, true, true);
  const std::vector<int16_t> both = render(true, true, true, true);
  EXPECT_GT(Rms(musicOnly), 0.02);
  EXPECT_GT(Rms(effectsOnly), 0.02);
  EXPECT_NE(both, musicOnly);
  EXPECT_NE(both, effectsOnly);
  // The shots are jittered, so this also requires that the jitter comes out the same from run to
  // run, and whether music was asked for or not.
  EXPECT_EQ(render(true, true, false, true), effectsOnly) << "music off leaves only the effects";
  EXPECT_EQ(render(true, true, true, false), musicOnly) << "effects off leave only the music";
  EXPECT_EQ(Peak(render(true, true, false, false)), 0) << "both off: silence";
}

TEST(AudioService, SwitchingStopsAtOnceAndMusicComesBackFromTheTop) {
  Rig rig;
  rig.audio().PlayMusic("tune");
  rig.audio().Play("hum");
  rig.Run(0.5);
  rig.audio().SetMusicOn(false);
  rig.audio().SetEffectsOn(false);
  rig.audio().Play("hum");
  rig.Run(0.5);
  EXPECT_EQ(Peak(Seconds(rig.samples, 0.51, 1.0)), 0) << "off stops what sounds within a frame";
  EXPECT_EQ(rig.audio().PlayCount("hum"), 1) << "a play while effects are off is none";
  // PlayMusic is not called again: the tune asked for at the start comes back with the switch.
  // Effects stay off, so nothing else is mixed into the second compared below.
  rig.audio().SetMusicOn(true);
  rig.Run(1.0);

  Rig fresh;
  fresh.audio().PlayMusic("tune");
  fresh.Run(1.0);
  // 44100 samples are the one second run before music came back on.
  EXPECT_TRUE(std::equal(fresh.samples.begin(), fresh.samples.end(), rig.samples.begin() + 44100))
      << "the loop starts again from its beginning";
}

TEST(AudioService, PausesHoldTheGameAndSilenceTheBackground) {
  Rig rig;
  rig.audio().Play("hum");  // one second long
  // The hum is heard from 0 to 0.25 s, 0.75 to 1.0 s and 1.25 to 1.5 s, which uses 0.75 s of its
  // one second. It is therefore still sounding at the end, as the last check on it needs.
  rig.Run(0.25);
  rig.engine.clock().timeScale = 0;  // the game is paused
  rig.audio().Play("shot");          // a game sound: not while paused
  rig.Run(0.25);
  rig.audio().Play("click");  // an answer to a touch plays all the same
  rig.Run(0.25);
  rig.engine.clock().timeScale = 1;
  rig.Run(0.25);
  rig.engine.SetPaused(true);  // the app leaves the foreground
  rig.audio().Play("click");
  rig.Run(0.25);
  rig.engine.SetPaused(false);
  rig.Run(0.25);

  const auto& s = rig.samples;
  EXPECT_GT(Rms(Seconds(s, 0.0, 0.25)), 0.1);
  // The silent stretches start 0.01 s late, which leaves room for the tail of what was sounding.
  EXPECT_EQ(Peak(Seconds(s, 0.26, 0.5)), 0) << "the held tone stands still, the shot is not played";
  EXPECT_GT(Rms(Seconds(s, 0.5, 0.53)), 0.05) << "the click";
  EXPECT_EQ(Peak(Seconds(s, 0.54, 0.75)), 0);
  EXPECT_GT(Rms(Seconds(s, 0.76, 1.0)), 0.1) << "the tone goes on where it stood";
  EXPECT_EQ(Peak(Seconds(s, 1.0, 1.25)), 0) << "nothing in the background";
  EXPECT_GT(Rms(Seconds(s, 1.25, 1.5)), 0.1) << "and the tone goes on again";
  EXPECT_EQ(rig.audio().PlayCount("shot"), 0);
  // The click asked for in the background is not counted, just as the shot asked for during the
  // game's pause is not.
  EXPECT_EQ(rig.audio().PlayCount("click"), 1);
}

TEST(AudioService, MusicLetThroughThePauseGoesOnWhileTheGameWaits) {
  Rig rig;
  rig.audio().PlayMusic("tune");
  rig.audio().Play("hum");
  // Stopped before the first frame, so the tune has not moved when it is let through and must
  // match a fresh run from its start.
  rig.engine.clock().timeScale = 0;
  rig.Run(0.5);
  rig.audio().SetMusicThroughPause(true);
  rig.Run(0.5);
  rig.audio().SetMusicThroughPause(false);
  rig.Run(0.5);

  Rig alone;  // the music alone, from its start
  alone.audio().PlayMusic("tune");
  alone.Run(0.5);
  const auto& s = rig.samples;
  EXPECT_EQ(Peak(Seconds(s, 0.01, 0.5)), 0) << "held with the game";
  // Sample 22050 is where the music is let through, after half a second. The comparison skips the
  // first 2000 samples after it, about 45 ms. A hum sounding along would break the equality.
  EXPECT_TRUE(std::equal(alone.samples.begin() + 2000, alone.samples.end(), s.begin() + 22050 + 2000))
      << "let through: the music from where it stood, and the held effect stays held";
  EXPECT_EQ(Peak(Seconds(s, 1.01, 1.5)), 0) << "held again";
}

TEST(AudioService, UnknownNamesAreSaidOnceAndRunsWithoutAnOutputMixNothing) {
  Rig rig;
  rig.audio().Play("boom");
  rig.audio().Play("boom");
  rig.audio().PlayMusic("anthem");
  // The whole list is compared, so a second line for the repeated name would fail here.
  EXPECT_EQ(rig.errors,
            (std::vector<std::string>{"no sound named \"boom\" in the sound bank (content/sounds.json)",
                                      "no music named \"anthem\" in the sound bank (content/sounds.json)"}));

  Engine silent{Engine::Config{}};
  silent.audio().SetBank(Fixture());
  silent.audio().Play("shot");
  silent.Tick(1.f / 60.f);
  // The play is counted even though nothing renders it.
  EXPECT_EQ(silent.audio().PlayCount("shot"), 1);
  EXPECT_EQ(silent.audio().Mixer(), nullptr) << "nothing is synthesised without an output";
}

}  // namespace
}  // namespace kg
