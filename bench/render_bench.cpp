// The renderer's CPU side of the start: building every model kind's mesh (heroes in the free skin),
// as the scene renderer does before it uploads them, and a few single ones: the biggest (a ground
// tile), a hero and the one ball split twice (the shield).
#include <benchmark/benchmark.h>

#include "render/Models.h"

namespace {

void BM_BuildAllModels(benchmark::State& state) {
  size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (const std::string& kind : kg::render::ModelKinds()) {
      kg::render::MeshData mesh = kg::render::BuildModel(kind, 0);
      triangles += mesh.TriangleCount();
      benchmark::DoNotOptimize(mesh.vertices.data());
    }
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildAllModels)->Unit(benchmark::kMicrosecond);

void BM_BuildModel(benchmark::State& state, const char* kind) {
  for (auto _ : state) {
    kg::render::MeshData mesh = kg::render::BuildModel(kind, 0);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}
BENCHMARK_CAPTURE(BM_BuildModel, ground_0, "ground_0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildModel, hero0, "hero0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildModel, shield, "shield")->Unit(benchmark::kMicrosecond);

}  // namespace
