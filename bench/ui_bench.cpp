// The interface's own cost: a level-scene frame with the whole interface and its per-frame buttons,
// and the hit test of one tap on the level's canvas.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Content.h"
#include "app/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/widgets/Widgets.h"

namespace {

struct Level {
  kg::Content content = kg::Content::Load(kg::Content::DefaultFolder());
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "keelguard-ui-bench";
  kg::Engine engine{kg::Engine::Config{{}, dir / "data", dir / "config", 1}};
  Level() {
    std::filesystem::remove_all(dir);
    kg::Statics::ResetAll();
    kg::RegisterScenes(engine, content);
    engine.Boot(kg::kLoadingScene);
    for (int i = 0; i < 3; ++i) engine.Tick(1.f / 60.f);
  }
  ~Level() { kg::Statics::ResetAll(); }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.engine.Tick(1.f / 60.f);
}
// The first ten seconds of play: the first waves run, heroes fire, every build button refreshes.
BENCHMARK(BM_LevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_TapHitTest(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(kg::Widgets::HitTest({540, 1750}));
}
BENCHMARK(BM_TapHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
