// Reading what the app reads at start at its size limit (files::kMaxTextBytes, 1 MiB): a player
// record, the preferences and a content table, each filled with as many distinct member names as fit
// (some 131,000), the worst case for a reader that compared names pair by pair. Each must stay within
// a few tens of milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/Content.h"
#include "core/PlayerState.h"
#include "core/PreferenceKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/stores/Files.h"

namespace {

// `{"n0":0,"n1":0,...}`, as long as fits within `bytes` after `start` (the opening of the text).
std::string ManyNames(std::string start, size_t bytes) {
  for (int i = 0;; ++i) {
    std::string member = (start.size() > 1 ? "," : "") + ("\"n" + std::to_string(i) + "\":0");
    if (start.size() + member.size() + 1 > bytes) break;
    start += member;
  }
  return start + "}";
}

void BM_RecordAtTheLimit(benchmark::State& state) {
  const std::string text = ManyNames("{", kg::files::kMaxTextBytes);
  for (auto _ : state) {
    kg::PlayerState record;
    kg::json::Problems problems;
    benchmark::DoNotOptimize(kg::FromSaveText(text, record, problems));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordAtTheLimit)->Unit(benchmark::kMillisecond);

// Read from its file by the store, as at a start, then written back: only the game's keys.
void BM_PreferencesAtTheLimit(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "keelguard-stores-bench";
  const std::string text = ManyNames("{", kg::files::kMaxTextBytes);
  kg::Statics::ResetAll();
  kg::Engine engine(kg::Engine::Config{{}, dir / "data", dir / "config", 1});
  engine.log().SetSink([](bool, std::string_view) {});
  engine.preferences().KeepOnly(kg::kPreferenceKeys);
  for (auto _ : state) {
    state.PauseTiming();
    kg::files::WriteAtomic(dir / "config" / "preferences.json", text);
    engine.preferences().SetFile(dir / "config" / "preferences.json");
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine.preferences().HasKey("sound"));
    engine.preferences().Save();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferencesAtTheLimit)->Unit(benchmark::kMillisecond);

// The shipped game table with names it does not know added up to the limit: read and refused.
void BM_ContentAtTheLimit(benchmark::State& state) {
  kg::Content::Texts texts;
  for (const char* name : kg::Content::kFiles)
    texts[name] = kg::files::ReadText(kg::Content::DefaultFolder() / name).value();
  std::string& game = texts["game.json"];
  while (game.back() != '}') game.pop_back();  // the closing brace and whatever follows it
  game.pop_back();
  game = ManyNames(game, kg::files::kMaxTextBytes);
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(kg::Content::FromTexts(texts));
    } catch (const kg::ContentError& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
}
BENCHMARK(BM_ContentAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
