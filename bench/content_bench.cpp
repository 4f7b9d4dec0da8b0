// The content's share of the start: reading, parsing and checking the shipped content folder, the
// same texts without the file reads, and the shortest text of numbers as messages and saves write it.
#include <benchmark/benchmark.h>

#include "app/Content.h"
#include "platform/data/Format.h"
#include "platform/stores/Files.h"

namespace {

void BM_ContentLoad(benchmark::State& state) {
  const auto folder = kg::Content::DefaultFolder();
  for (auto _ : state) benchmark::DoNotOptimize(kg::Content::Load(folder));
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMicrosecond);

void BM_ContentFromTexts(benchmark::State& state) {
  kg::Content::Texts texts;
  for (const char* name : kg::Content::kFiles)
    texts[name] = kg::files::ReadText(kg::Content::DefaultFolder() / name).value();
  for (auto _ : state) benchmark::DoNotOptimize(kg::Content::FromTexts(texts));
}
BENCHMARK(BM_ContentFromTexts)->Unit(benchmark::kMicrosecond);

void BM_ContentParse(benchmark::State& state) {
  std::string text;
  for (const char* name : kg::Content::kFiles)
    text += (text.empty() ? "[" : ",") + kg::files::ReadText(kg::Content::DefaultFolder() / name).value();
  text += "]";
  for (auto _ : state) benchmark::DoNotOptimize(kg::json::Parse(text));
}
BENCHMARK(BM_ContentParse)->Unit(benchmark::kMicrosecond);

// Whole numbers (prices, counts), short fractions (tuning) and compounded multipliers (all 9 digits).
void BM_ShortestText(benchmark::State& state) {
  std::vector<float> values;
  for (int i = 0; i < 64; ++i) values.push_back(static_cast<float>(i * 1237));
  for (int i = 0; i < 64; ++i) values.push_back(static_cast<float>(i) * 0.25f + 0.1f);
  for (float f = 1.f; values.size() < 192; f *= 1.1f) values.push_back(f);
  for (auto _ : state)
    for (float v : values) benchmark::DoNotOptimize(kg::ShortestText(v));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_ShortestText)->Unit(benchmark::kMicrosecond);

}  // namespace
