// One engine frame with many live behaviours and pending delayed calls: the engine's own cost.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// The work per Update is one addition, so the time measured is mostly the engine's.
struct Spinner : kg::Behaviour {
  float angle = 0;
  void Update() override { angle += kg::Time::DeltaTime(); }
};

void BM_EngineFrame(benchmark::State& state) {
  const int behaviours = static_cast<int>(state.range(0));
  const int waits = static_cast<int>(state.range(1));
  kg::Engine engine(kg::Engine::Config{});
  std::vector<Spinner*> spinners;
  for (int i = 0; i < behaviours; ++i) spinners.push_back(kg::GameObject::Create("s")->AddComponent<Spinner>());
  // Waits are dealt round-robin, so behaviours must not be 0 here; at 1e9 seconds none falls due
  // while measuring.
  for (int i = 0; i < waits; ++i) spinners[static_cast<size_t>(i % behaviours)]->StartRoutine(1e9f, [] {});
  // This tick keeps first-frame work out of the timing.
  engine.Tick(1.f / 60.f);
  for (auto _ : state) engine.Tick(1.f / 60.f);
  // Inverted rate, seconds per behaviour per frame: 100 frames in 0.1 s with 1000 behaviours give
  // 1 microsecond.
  state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * behaviours,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Args({1000, 1000})->Args({1000, 0})->Args({100, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
