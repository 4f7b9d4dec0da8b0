/*
 * Plays sound effects and one looping piece of music from a sound bank. The first output causes a
 * mixer and the music loops to be built from the bank; without them, effects are only counted and
 * the chosen music is remembered. Each frame asks the output for its room, renders some pending
 * sounds, schedules music notes and mixes block by block, then writes 16-bit samples. App pause,
 * game pause and the two on/off switches gate different parts of that path.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Music.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace kg {

namespace {
constexpr size_t kBlock = 1024;              // samples mixed at a time
constexpr size_t kSynthesisPerFrame = 8192;  // samples of the bank rendered each frame until all are
}  // namespace

Audio::Audio(Log& log, const Clock& clock) : log_(log), clock_(clock) {}

Audio::~Audio() { CloseOutput(); }

void Audio::SetBank(SoundBank bank) {
  bank_ = std::move(bank);
  plays_.assign(bank_.sounds.size(), 0);
  mixer_.reset();
  soundIds_.clear();
  loops_.clear();
  // The music is looked up again by name in the new bank. Emptying music_ first keeps PlayMusic
  // from returning early, and the temporary string keeps the name alive while music_ is cleared
  // and set.
  if (!music_.empty()) PlayMusic(std::string(std::exchange(music_, {})));
  if (output_) Prepare();
}

void Audio::SayOnce(const std::string& what) {
  if (std::find(said_.begin(), said_.end(), what) != said_.end()) return;
  said_.push_back(what);
  log_.Error(what);
}

bool Audio::GamePaused() const { return clock_.timeScale == 0.f; }

// Returns a random pitch factor, 1 when there is no jitter. With semitones = 12, between = 1 gives
// 2 and between = -1 gives 0.5. The xorshift state must never be zero, or it would stay zero.
float Audio::Jitter(float semitones) {
  if (semitones <= 0.f) return 1.f;
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  const float between = static_cast<float>(random_) * (2.f / 4294967296.f) - 1.f;
  return std::exp(between * semitones / 12.f * 0.6931472f);  // 2^(semitones / 12)
}

// ---- Effects -------------------------------------------------------------------------------------

void Audio::Play(std::string_view sound) {
  if (!effectsOn_ || appPaused_ || bank_.sounds.empty()) return;
  const SoundDef* def = bank_.Sound(sound);
  if (!def) return SayOnce("no sound named \"" + std::string(sound) + "\" in the sound bank (content/sounds.json)");
  if (GamePaused() && !def->ui) return;
  const auto index = static_cast<size_t>(def - bank_.sounds.data());
  // Counted once the checks above pass, even with no mixer to play the sound.
  ++plays_[index];
  if (mixer_) mixer_->Play(soundIds_[index], Jitter(def->jitter));
}

int Audio::PlayCount(std::string_view sound) const {
  const SoundDef* def = bank_.Sound(sound);
  return def ? plays_[static_cast<size_t>(def - bank_.sounds.data())] : 0;
}

void Audio::SetEffectsOn(bool on) {
  effectsOn_ = on;
  if (!on && mixer_) {
    mixer_->Stop(AudioBus::game);
    mixer_->Stop(AudioBus::ui);
  }
}

// ---- Music ---------------------------------------------------------------------------------------

void Audio::PlayMusic(std::string_view music) {
  if (music == music_) return;  // already looping
  StopMusic();
  // The name is kept even if the bank lacks it, so that a later SetBank can find it.
  music_ = music;
  const MusicDef* def = bank_.Music(music);
  if (!def) {
    if (!bank_.music.empty() || !bank_.sounds.empty())
      SayOnce("no music named \"" + music_ + "\" in the sound bank (content/sounds.json)");
    return;
  }
  musicIndex_ = static_cast<int>(def - bank_.music.data());
}

void Audio::StopMusic() {
  music_.clear();
  musicIndex_ = -1;
  musicPosition_ = 0;
  if (mixer_) mixer_->Stop(AudioBus::music);
}

// The chosen music stays selected while off, so switching on again starts it from the beginning.
// Repeating the current setting leaves the position alone.
void Audio::SetMusicOn(bool on) {
  if (on == musicOn_) return;
  musicOn_ = on;
  musicPosition_ = 0;
  if (!on && mixer_) mixer_->Stop(AudioBus::music);
}

// ---- Outputs and the frame -----------------------------------------------------------------------

void Audio::OpenDevice() {
  if (output_) return;
  std::string problem;
  output_ = audio_backend::OpenDevice(problem);
  if (!output_) return log_.Write("no sound: " + problem);
  output_->Suspend(appPaused_);
  // Closing an output keeps the mixer, so a reopened device can reuse it.
  if (!mixer_) Prepare();
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
  CloseOutput();
  output_ = std::move(output);
  if (output_ && !mixer_) Prepare();
}

std::string Audio::CloseOutput() {
  if (!output_) return {};
  std::string problem = output_->Close();
  output_.reset();
  return problem;
}

void Audio::SetAppPaused(bool paused) {
  appPaused_ = paused;
  if (output_) output_->Suspend(paused);
}

void Audio::Prepare() {
  mixer_ = std::make_unique<AudioMixer>();
  soundIds_.clear();
  // Ids are pushed in bank order, so one index serves the bank, plays_ and soundIds_. The render
  // callbacks refer to entries of bank_.sounds, which is why SetBank discards the mixer along with
  // the old bank.
  for (const SoundDef& def : bank_.sounds)
    soundIds_.push_back(
        mixer_->AddSound([&def] { return RenderSound(def); }, def.voices, def.ui ? AudioBus::ui : AudioBus::game));
  loops_.clear();
  for (const MusicDef& def : bank_.music) loops_.push_back(std::make_unique<MusicLoop>(def, *mixer_));
}

void Audio::SynthesiseAll() {
  if (mixer_)
    while (mixer_->RenderPending(std::numeric_limits<size_t>::max())) {
    }
}

void Audio::EndFrame(float unscaledStep) {
  if (!output_) return;
  const size_t wanted = output_->Room(unscaledStep);
  if (wanted == 0) return;
  // Filled with silence, which is what gets written while the app is paused; pending sounds still
  // render meanwhile.
  pcm_.assign(wanted, 0);
  mixer_->RenderPending(kSynthesisPerFrame);
  if (!appPaused_) {
    const bool held = GamePaused();
    const bool musicHeld = held && !musicThroughPause_;
    mixer_->Hold(AudioBus::game, held);
    mixer_->Hold(AudioBus::music, musicHeld);
    const MusicLoop* loop = musicOn_ && musicIndex_ >= 0 ? loops_[static_cast<size_t>(musicIndex_)].get() : nullptr;
    for (size_t done = 0; done < wanted; done += kBlock) {
      const size_t n = std::min(kBlock, wanted - done);
      // While the music is held its position stands still, so it resumes where it stopped.
      if (loop && !musicHeld) {
        loop->Schedule(musicPosition_, static_cast<int>(n), *mixer_);
        // Wraps within the loop: 47000 + 1024 in a loop of 48000 samples continues at 24.
        musicPosition_ = (musicPosition_ + static_cast<int64_t>(n)) % loop->LengthSamples();
      }
      mix_.resize(n);
      mixer_->Mix(mix_);
      // The cast cuts toward zero, so half a step is added away from zero to round: 0.5 becomes
      // 16384 and -0.5 becomes -16384.
      for (size_t i = 0; i < n; ++i)
        pcm_[done + i] = static_cast<int16_t>(mix_[i] * 32767.f + (mix_[i] < 0.f ? -0.5f : 0.5f));
    }
  }
  output_->Write(pcm_);
}

}  // namespace kg
