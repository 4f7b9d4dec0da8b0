// The game's content: the tuning tables and templates in content/*.json, read and validated when the
// app starts, so that a wrong value is refused with an error line naming its file and field before
// any scene runs. Scenes read their values from here when they are built.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/BattleContent.h"
#include "app/WorldContent.h"
#include "core/GameTables.h"
#include "core/PlayerState.h"
#include "platform/audio/Synth.h"
#include "platform/data/Json.h"
#include "ui/UiTheme.h"

namespace kg {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Content {
 public:
  static constexpr std::array<const char*, 5> kFiles{"game.json", "world.json", "ui.json", "battle.json",
                                                     "sounds.json"};
  using Texts = std::map<std::string, std::string>;  // file name to its text

  // Reads and checks every file; throws ContentError naming the file and the field.
  static Content Load(const std::filesystem::path& folder);
  // Checks content given as the texts of its files, as Load does.
  static Content FromTexts(const Texts& texts);
  static std::filesystem::path DefaultFolder();
  // The content in the packed form of platform/data/Packed.h: what the browser build reads, baked
  // from checked JSON at build time, so that it starts without the JSON reader and the checks.
  std::string Pack() const;
  // Content from Pack's bytes; throws ContentError when they are not such bytes.
  static Content Unpack(std::string_view bytes);

  // The game controller's designer-set values.
  const GameTuning& Game() const { return game_; }

  const std::filesystem::path& Folder() const { return folder_; }
  const WorldContent& World() const { return world_; }
  const UiTheme& Ui() const { return ui_; }
  const BattleContent& Battle() const { return battle_; }
  const SoundBank& Sounds() const { return sounds_; }
  // What a stored player record may hold with this content: hero levels, slots, upgrade levels.
  const RecordLimits& Limits() const { return limits_; }
  // 16 hex digits that change with any byte of the files: which content a player's events come from.
  const std::string& Hash() const { return hash_; }

 private:
  static json::Json ParseFile(const std::string& name, const std::string& text);
  // Reads `json` into `out`; any problem is a ContentError naming `file`.
  template <class T>
  void ReadRecord(const std::string& file, const json::Json& json, T& out) const;

  std::filesystem::path folder_;
  GameTuning game_;
  WorldContent world_;
  UiTheme ui_;
  BattleContent battle_;
  SoundBank sounds_;
  RecordLimits limits_;
  std::string hash_;
};

}  // namespace kg
