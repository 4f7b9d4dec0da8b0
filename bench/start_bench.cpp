// The app's start once its content is loaded, as every host runs it: the engine boots the loading
// scene, which loads the level scene, and ticks until the level's first shown frame (the frame after
// its behaviours start). A first visit: the data folder is empty each time. The interface font is read
// once per process, so it has a benchmark of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/Content.h"
#include "app/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/widgets/TextLayout.h"

namespace {

// Frames the level scene runs before its first is shown, as the browser's host counts them.
constexpr int kUnseenSceneFrames = 2;

void BM_StartToFirstFrame(benchmark::State& state) {
  const kg::Content content = kg::Content::Load(kg::Content::DefaultFolder());
  // The data folder in memory where the system has one, as the browser's is: the disk's flushes
  // would otherwise be most of what is measured.
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path dir =
      (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / "keelguard-start-bench";
  std::optional<kg::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();  // the last run's teardown is not part of the start
    engine.reset();
    kg::Statics::ResetAll();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    engine.emplace(kg::Engine::Config{{}, dir / "data", dir / "config", 1});
    engine->log().SetSink([](bool, std::string_view) {});
    kg::RegisterScenes(*engine, content);
    engine->Boot(kg::kLoadingScene);
    engine->Tick(1.f / 60.f);
    for (int frame = 0; frame < kUnseenSceneFrames; ++frame) engine->Tick(1.f / 60.f);
    benchmark::DoNotOptimize(engine->ObjectCount());
  }
  engine.reset();
  kg::Statics::ResetAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMicrosecond);

// The interface font's first use, which the start's first labels pay for: its metrics read from the
// font file, then a few of the start's texts measured.
void BM_InterfaceFontFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    kg::FontMetrics font(KG_FONT_TEXT);
    float width = 0;
    for (const char* text : {"WAVE", "TAP TO PLAY", "HERO", "MERGE", "SLOT", "1,234", "START BOOST"})
      width += font.Measure(text, 48);
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_InterfaceFontFirstUse)->Unit(benchmark::kMicrosecond);

}  // namespace
