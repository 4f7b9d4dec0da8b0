// The audio service, reached through the engine like haptics: named effects and music from the
// sound bank (content/sounds.json), the player's two switches (effects, music), and the pauses: while
// the game is paused (time scale 0) its sounds and the music are held and only interface sounds play
// (the music may be let through, for the settings window); while the app is in the background nothing
// plays. At the end of each frame it mixes what its output takes (AudioOutput.h). The bank is synthesised once an
// output is attached, a few sounds each frame (and any sound at once when it is first played), so runs without an
// output (tests, balancing) pay nothing for sound, starting costs no frame much time, and a headless run never opens a
// device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"

namespace kg {

class AudioMixer;
class Log;
class MusicLoop;
struct Clock;

class Audio {
 public:
  Audio(Log& log, const Clock& clock);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // What can be played; best set before an output is attached (a new bank is synthesised anew).
  void SetBank(SoundBank bank);
  const SoundBank& Bank() const { return bank_; }

  // A named effect, unless effects are off or the game is paused (interface sounds still play then).
  // An unknown name is said once in the log.
  void Play(std::string_view sound);
  // How often `sound` was played (heard or not: a run without an output counts too).
  int PlayCount(std::string_view sound) const;

  // Loops the named music until StopMusic or another PlayMusic; heard while the music switch is on.
  void PlayMusic(std::string_view music);
  void StopMusic();
  const std::string& Music() const { return music_; }

  // The player's switches, both on at start. Off stops what sounds at once; music turned on again
  // starts its loop from the beginning.
  bool EffectsOn() const { return effectsOn_; }
  void SetEffectsOn(bool on);
  bool MusicOn() const { return musicOn_; }
  void SetMusicOn(bool on);
  // While set, the music goes on through the game's pause: the settings window sets it, so that the
  // player hears the music switch at once.
  void SetMusicThroughPause(bool on) { musicThroughPause_ = on; }

  // The host's sound device (desktop, browser); where there is none, says so once and stays silent.
  void OpenDevice();
  // Any output, for instance a WAV file (the headless runner) or a test's own.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  bool HasOutput() const { return output_ != nullptr; }
  // Finishes and drops the output; returns what went wrong, or "".
  std::string CloseOutput();

  // The engine's calls: the app leaves or returns to the foreground; the end of a frame.
  void SetAppPaused(bool paused);
  void EndFrame(float unscaledStep);

  // Renders what is left of the bank now (tests and benchmarks).
  void SynthesiseAll();
  const AudioMixer* Mixer() const { return mixer_.get(); }

 private:
  void Prepare();
  bool GamePaused() const;
  void SayOnce(const std::string& what);
  float Jitter(float semitones);

  Log& log_;
  const Clock& clock_;
  SoundBank bank_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<AudioMixer> mixer_;
  std::vector<int> soundIds_;                      // mixer ids, by the bank's sound index
  std::vector<std::unique_ptr<MusicLoop>> loops_;  // by the bank's music index
  std::vector<int> plays_;                         // by the bank's sound index
  std::vector<std::string> said_;                  // problems told once

  std::string music_;
  int musicIndex_ = -1;
  int64_t musicPosition_ = 0;
  bool effectsOn_ = true;
  bool musicOn_ = true;
  bool musicThroughPause_ = false;
  bool appPaused_ = false;
  uint32_t random_ = 0x2545F491u;  // its own generator: sound never changes the game's random numbers
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
};

}  // namespace kg
