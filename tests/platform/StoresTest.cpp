// The save store and preferences on disk: one file per key, atomic replacement with the previous
// value kept, keys that cannot leave the folder, floats that read back unchanged.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/Files.h"
#include "platform/SaveStore.h"

namespace kg {
namespace {

namespace fs = std::filesystem;
using test::TestHost;

TEST(SaveStore, KeepsOneFilePerKeyAndThePreviousValueBesideIt) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  EXPECT_FALSE(store.KeyExists("player_state"));
  EXPECT_THROW(store.Load("player_state"), KeyNotFound);
  store.Save("player_state", std::string("one"));
  store.Save("player_state", std::string("two"));
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state"), "two");
  EXPECT_EQ(store.LoadPrevious("player_state"), "one");
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(host.DataDir())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"player_state", "player_state.prev"})) << "no temporary file is left";
}

TEST(SaveStore, FloatsAreWrittenShortAndReadBackExactly) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  for (float v : {1.f, 2.f, 0.1f, 1.1f * 1.1f, -3.25f}) {
    store.Save("gameSpeed", v);
    EXPECT_EQ(store.LoadFloat("gameSpeed"), v);
  }
  store.Save("gameSpeed", 1.f);
  EXPECT_EQ(files::ReadText(host.DataDir() / "gameSpeed"), "1");
  store.Save("gameSpeed", std::string("fast"));
  EXPECT_THROW(store.LoadFloat("gameSpeed"), std::runtime_error);
}

TEST(SaveStore, KeysNeverNameAPathOutOfTheFolder) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  for (const char* key : {"", ".", "..", "../escape", "a/b", ".hidden"})
    EXPECT_THROW(store.Save(key, std::string("x")), std::invalid_argument) << key;
  EXPECT_FALSE(fs::exists(host.Folder() / "escape"));
}

TEST(SaveStore, AFailedWriteLeavesTheOldValueAndSaysSo) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("k", std::string("old"));
  fs::create_directory(host.DataDir() / ".k.tmp");  // the temporary file cannot be made
  EXPECT_THROW(store.Save("k", std::string("new")), std::runtime_error);
  EXPECT_EQ(store.Load("k"), "old");
}

TEST(Preferences, AreIntegersInOneJsonFile) {
  TestHost host;
  Preferences& p = host.engine().preferences();
  p.SetInt("show_ps", 1);
  p.SetInt("platform", 0);
  p.Save();
  EXPECT_EQ(files::ReadText(host.Folder() / "config" / "preferences.json"), R"({"platform":0,"show_ps":1})");
  host.Restart();
  EXPECT_TRUE(host.engine().preferences().HasKey("show_ps"));
  host.engine().preferences().DeleteAll();
  host.engine().preferences().Save();
  host.Restart();
  EXPECT_FALSE(host.engine().preferences().HasKey("show_ps"));
}

TEST(Files, EmptyFolderRemovesWhatIsInsideAndNeverFollowsALink) {
  TestHost host;
  fs::path inside = host.Folder() / "data", outside = host.Folder() / "outside";
  fs::create_directories(inside / "sub");
  fs::create_directories(outside);
  files::WriteAtomic(inside / "player_state", "x");
  files::WriteAtomic(inside / "sub" / "f", "x");
  files::WriteAtomic(outside / "keep", "x");
  fs::create_directory_symlink(outside, inside / "link");
  files::EmptyFolder(inside);
  EXPECT_TRUE(fs::is_empty(inside));
  EXPECT_TRUE(fs::exists(outside / "keep"));
}

}  // namespace
}  // namespace kg
