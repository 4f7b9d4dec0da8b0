// What the fuzz targets share: the shipped content, read once, and a short headless game on a data
// folder of this process's own, with the log discarded (damaged input makes error lines by design).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "TempFolders.h"
#include "app/Bot.h"
#include "app/Content.h"
#include "app/GameDump.h"
#include "app/Scenes.h"
#include "core/DataBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/stores/Files.h"

namespace kg::fuzz {

inline const Content& ShippedContent() {
  static const Content content = Content::Load(Content::DefaultFolder());
  return content;
}

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = test::FreshFolder("fuzz");
  return folder;
}

// A deterministic choice from the input, so that a saved crash input replays the same way.
inline bool OneIn(std::string_view input, unsigned n) {
  uint32_t h = 2166136261u;
  for (char c : input) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h % n == 0;
}

// Boots the app on `content` with `record` (if any) stored as the player record, and plays `frames`
// frames with the bot, pressing the loss key once on the way; then quits, which saves the record.
// Returns the first error line, if there was one.
inline std::string PlayBriefly(const Content& content, const std::string* record, int frames) {
  std::string firstError;
  namespace fs = std::filesystem;
  fs::path data = Folder() / "data";
  files::EmptyFolder(Folder());
  if (record) files::WriteAtomic(data / "player_state", *record);
  Statics::ResetAll();
  {
    Engine::Config config;
    config.dataDir = data;
    config.configDir = Folder() / "config";
    Engine engine(config);
    engine.log().SetSink([&firstError](bool isError, std::string_view line) {
      if (isError && firstError.empty()) firstError = line;
    });
    RegisterScenes(engine, content);
    engine.Boot(kLoadingScene);
    Bot bot(BotProfile::builder, 0.05f);
    for (int i = 0; i < frames && !engine.HasQuit(); ++i) {
      if (i == frames / 2) engine.input().QueueKey(Key::S);
      bot.BeforeTick();
      engine.Tick(1.f / 30.f);
    }
    DescribeGame();
    engine.Quit();
    engine.Tick(1.f / 30.f);
  }
  Statics::ResetAll();
  return firstError;
}

}  // namespace kg::fuzz
