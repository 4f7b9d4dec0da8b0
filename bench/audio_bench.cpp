// Sound's cost: one frame's audio in a busy wave (the mix of 32 voices and more, shots of every level
// started every frame, the music on) and the synthesis of the whole sound bank when audio starts. The
// cost in the game itself, events and listener included, is BM_BattleFrame's with sound against
// without (battle_bench.cpp).
#include <benchmark/benchmark.h>

#include <chrono>

#include "DiscardOutput.h"
#include "app/Content.h"
#include "app/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

using Discard = kg::bench::DiscardOutput;

const kg::SoundBank& Bank() {
  static const kg::Content content = kg::Content::Load(kg::Content::DefaultFolder());
  return content.Sounds();
}

void BM_AudioBusyFrame(benchmark::State& state) {
  kg::Log log;
  kg::Clock clock;
  kg::Audio audio(log, clock);
  audio.SetBank(Bank());
  audio.SetOutput(std::make_unique<Discard>());
  audio.PlayMusic(kg::sounds::kBattleMusic);
  int frame = 0;
  auto busy = [&] {
    for (std::string_view shot : kg::sounds::kShot) audio.Play(shot);
    audio.Play(kg::sounds::kHit);
    audio.Play(kg::sounds::kHit);
    if (frame % 4 == 0) audio.Play(kg::sounds::kEnemyDeath), audio.Play(kg::sounds::kCoin);
    if (frame % 30 == 0) audio.Play(kg::sounds::kExplosion);
    ++frame;
    audio.EndFrame(1.f / 60.f);
  };
  audio.SynthesiseAll();
  for (int i = 0; i < 60; ++i) busy();  // the voices fill up
  int voices = 0;
  for (auto _ : state) {
    busy();
    voices += audio.Mixer()->Voices();
  }
  state.counters["voices"] = static_cast<double>(voices) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioBusyFrame)->Unit(benchmark::kMicrosecond);

// The whole bank at once, as if nothing were spread over the first frames.
void BM_AudioSynthesis(benchmark::State& state) {
  kg::Log log;
  kg::Clock clock;
  for (auto _ : state) {
    kg::Audio audio(log, clock);
    audio.SetBank(Bank());
    audio.SetOutput(std::make_unique<Discard>());
    audio.SynthesiseAll();
  }
}

// The costliest frame while the bank is synthesised a few sounds a frame: the first second of a busy
// wave, from the moment the output is attached.
void BM_AudioFirstSecond(benchmark::State& state) {
  kg::Log log;
  kg::Clock clock;
  double worst = 0;
  for (auto _ : state) {
    kg::Audio audio(log, clock);
    audio.SetBank(Bank());
    audio.SetOutput(std::make_unique<Discard>());
    audio.PlayMusic(kg::sounds::kBattleMusic);
    for (int frame = 0; frame < 60; ++frame) {
      auto start = std::chrono::steady_clock::now();
      for (std::string_view shot : kg::sounds::kShot) audio.Play(shot);
      audio.Play(kg::sounds::kHit);
      audio.EndFrame(1.f / 60.f);
      worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["worst_frame_ms"] = worst * 1e3;
}
BENCHMARK(BM_AudioFirstSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioSynthesis)->Unit(benchmark::kMillisecond);

}  // namespace
