// The battle at scale: five heroes against a standing crowd of shooters, with hundreds of bullets in
// flight, one frame of game logic at a time, without sound (/0) or with it (/1: an output attached,
// the music on, every shot and hit heard). The crowd is made immortal and still, and the heroes
// immune, so the scene stays the same size while it is measured. Every run is the same: fresh
// folders, the engine's fixed seed, and a fixed number of frames, so the bullets counted (those in
// flight when the measured frames begin) are the same every time.
#include <benchmark/benchmark.h>

#include "DiscardOutput.h"
#include "app/Content.h"
#include "app/Scenes.h"
#include "app/Templates.h"
#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "core/DataBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

void BM_BattleFrame(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  const bool sound = state.range(1) != 0;
  const float dt = 1.f / 60.f;
  Content content = Content::Load(Content::DefaultFolder());
  Engine::Config config;
  config.dataDir = std::filesystem::temp_directory_path() / "keelguard-bench";
  std::filesystem::remove_all(config.dataDir);
  Engine engine(config);
  engine.log().SetSink([](bool, std::string_view) {});
  Statics::ResetAll();
  PlayerState& s = DataBase::PlayerState();
  s.slots = {0, 1, 2, 3, 4};
  s.units.clear();
  for (int i = 0; i < 5; ++i) s.units.push_back(std::make_shared<UnitItem>(UnitItem{i, 2}));
  if (sound) {
    s.music = true;
    engine.audio().SetBank(content.Sounds());
    engine.audio().SetOutput(std::make_unique<bench::DiscardOutput>());
    engine.audio().SynthesiseAll();
  }
  RegisterScenes(engine, content);
  engine.Boot(kLoadingScene);
  engine.Tick(dt);
  WaveSpec wave;
  wave.speed = 0;
  // The crowd stands from 18 units ahead of the vessel on, wherever the waves start (the rows are
  // placed from the start point): in reach of every hero, and short of the line where units jump.
  const float front = 18.f - content.Battle().startZ;
  for (int row = 0; row * 25 < enemies; ++row)
    wave.rows.push_back({"shooter", std::min(25, enemies - row * 25), front + row * 0.8f, 1.2f});
  EnemyManager::instance->prefabGroups = {templates::Wave(wave, content.Battle())};
  engine.Tick(dt);
  for (Enemy* e : FindObjectsOfType<Enemy>()) {
    e->speed = 0;
    e->speedAttack = 0.6f;  // enough shots to keep about 500 bullets in the air
    e->distanceAttack = 100;
    e->health = e->maxHealh = 1e12f;
  }
  GameManager::instance->IsBlockMerge = true;
  for (int i = 0; i < 240; ++i) engine.Tick(dt);  // until the bullets in flight level off
  state.counters["enemies"] = static_cast<double>(FindObjectsOfType<Enemy>().size());
  state.counters["bullets"] = static_cast<double>(FindObjectsOfType<Bullet>().size());
  for (auto _ : state) engine.Tick(dt);
}
// Five seconds of game time each; 100 to 3,000 enemies, so that the cost per enemy can be compared.
BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{100, 300, 1000, 3000}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kg
