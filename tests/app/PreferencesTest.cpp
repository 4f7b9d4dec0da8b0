// The game's preferences on disk: only the keys the game keeps (core/PreferenceKeys.h) are read and
// written, so that a damaged or hand-edited file loses nothing the game set and is never written back
// larger than the next start can read.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "core/PreferenceKeys.h"
#include "platform/stores/Files.h"

namespace kg {
namespace {

using test::GameHost;

TEST(GamePreferences, AFileOfForeignKeysAtTheLimitLeavesOnlyTheGamesKeysAndReadsBackAtTheNextStart) {
  GameHost host;
  const auto file = host.Folder() / "config" / "preferences.json";
  std::string text = R"({"sound":0)";
  for (int i = 0; text.size() + 16 < files::kMaxTextBytes; ++i) text += ",\"n" + std::to_string(i) + "\":1";
  files::WriteAtomic(file, text + "}");
  host.Boot();
  host.Tick(3);  // a new player's first level start sets "hints" and saves the preferences
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("n0: not a preference of the game; left out"), std::string::npos) << host.Errors()[0];
  EXPECT_LT(host.Errors()[0].size(), 2000u);
  EXPECT_EQ(files::ReadText(file), R"({"hints":1,"sound":0})");

  host.ClearLog();
  host.RestartApp();
  host.Tick(3);
  EXPECT_EQ(host.engine().preferences().GetInt("sound", 1), 0) << "the game's own key outlives the damage";
  EXPECT_TRUE(host.Errors().empty()) << host.Errors()[0];
}

TEST(GamePreferences, SettingAKeyOutsideTheRegistryIsRefused) {
  GameHost host;
  host.Boot();
  Preferences& prefs = host.engine().preferences();
  for (std::string_view key : kPreferenceKeys) EXPECT_NO_THROW(prefs.SetInt(std::string(key), 1)) << key;
  EXPECT_THROW(prefs.SetInt("no_such_preference", 1), std::invalid_argument);
}

}  // namespace
}  // namespace kg
