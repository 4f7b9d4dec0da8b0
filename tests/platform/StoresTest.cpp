// The save store and preferences on disk: one file per key, atomic replacement with the previous
// value kept, keys that cannot leave the folder, floats that read back unchanged; only regular files of
// a bounded size are read, and a write is done only once it is on the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "FileFaults.h"
#include "TestHost.h"
#include "platform/stores/Files.h"
#include "platform/stores/SaveStore.h"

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
  // The previous value is the old file kept under a second name: the next save leaves it alone.
  store.Save("player_state", std::string("three"));
  EXPECT_EQ(store.Load("player_state"), "three");
  EXPECT_EQ(store.LoadPrevious("player_state"), "two");
  // A count of 1 means the current file shares its inode with no other name. With 2, the .prev
  // name would still point at the same file, and LoadPrevious would give "three" rather than
  // "two".
  EXPECT_EQ(fs::hard_link_count(host.DataDir() / "player_state"), 1u);
}

TEST(SaveStore, FloatsAreWrittenShortAndReadBackExactly) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  for (float v : {1.f, 2.f, 0.1f, 1.1f * 1.1f, -3.25f}) {
    store.Save("gameSpeed", v);
    EXPECT_EQ(store.LoadFloat("gameSpeed"), v);
  }
  store.Save("gameSpeed", 1.f);
  // A whole number is written with no point or trailing zeros: std::to_string would have given
  // "1.000000".
  EXPECT_EQ(files::ReadText(host.DataDir() / "gameSpeed"), "1");
  store.Save("gameSpeed", std::string("fast"));
  EXPECT_THROW(store.LoadFloat("gameSpeed"), std::runtime_error);
}

TEST(SaveStore, KeysNeverNameAPathOutOfTheFolder) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  // The empty key and "." would name the folder itself, ".." its parent, and a slash would reach
  // into another folder. A leading dot is the form of the store's own temporary files, such as
  // ".k.tmp".
  for (const char* key : {"", ".", "..", "../escape", "a/b", ".hidden"})
    EXPECT_THROW(store.Save(key, std::string("x")), std::invalid_argument) << key;
  EXPECT_FALSE(fs::exists(host.Folder() / "escape"));
}

TEST(SaveStore, AFailedWriteLeavesTheOldValueAndSaysSo) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("k", std::string("old"));
  EXPECT_THROW(store.Save("k", std::string(files::kMaxTextBytes + 1, 'x')), std::runtime_error)
      << "a value too large to be read back is never written";
  EXPECT_EQ(store.Load("k"), "old");
  // The temporary file is named by a dot, the key and ".tmp", in the data folder itself. A folder
  // already holding that name cannot be opened for writing, so the save fails before it touches
  // "k".
  fs::create_directory(host.DataDir() / ".k.tmp");  // the temporary file cannot be made
  EXPECT_THROW(store.Save("k", std::string("new")), std::runtime_error);
  EXPECT_EQ(store.Load("k"), "old");
}

TEST(Files, OnlyRegularFilesOfBoundedSizeAreRead) {
  TestHost host;
  fs::path dir = host.Folder();
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  files::WriteAtomic(dir / "big", std::string(files::kMaxTextBytes + 1, 'x'));
  // A missing file is an empty result, not an exception, so a caller can tell "nothing there" from
  // "something there that cannot be read".
  EXPECT_EQ(files::ReadText(dir / "none"), std::nullopt);
  for (const char* name : {"pipe", "folder", "big"}) {  // a pipe with no writer would block forever
    try {
      files::ReadText(dir / name);
      ADD_FAILURE() << name << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  // The limit is inclusive: a file of exactly the size given is read whole.
  EXPECT_EQ(files::ReadText(dir / "big", files::kMaxTextBytes + 1)->size(), files::kMaxTextBytes + 1);
}

TEST(Files, AFailedFlushOrCloseIsAFailedWrite) {
  TestHost host;
  fs::path file = host.Folder() / "f";
  files::WriteAtomic(file, "old");
  // Each flag makes one coming fsync or close report failure and is cleared when it does. Both
  // rounds start from the same "old" file, because the failed write of the first leaves it
  // unchanged.
  for (bool* fault : {&test::FileFaults::failNextFsync, &test::FileFaults::failNextClose}) {
    *fault = true;
    EXPECT_THROW(files::WriteAtomic(file, "new"), std::runtime_error);
    // A flag still set would mean that the call was never made, so the exception came from
    // elsewhere and the fault would strike a later write.
    EXPECT_FALSE(*fault) << "the fault was met";
    EXPECT_EQ(files::ReadText(file), "old");
    EXPECT_FALSE(fs::exists(host.Folder() / ".f.tmp"));
  }
}

TEST(SaveStore, WhatCannotBeReadIsKeptAsideAndAnEmptyValueNeverBecomesThePreviousOne) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  store.Save("k", std::string("good"));
  store.Save("k", std::string(""));
  store.Save("k", std::string("next"));
  // After the second save the current value is empty and the previous one is "good". The third
  // save would normally move the current value to the previous place, but an empty one is passed
  // over, so "good" survives.
  EXPECT_EQ(store.LoadPrevious("k"), "good");
  fs::create_directories(host.DataDir());
  ASSERT_EQ(::mkfifo((host.DataDir() / "gameSpeed").c_str(), 0644), 0);
  EXPECT_FALSE(store.KeyExists("gameSpeed"));
  EXPECT_THROW(store.Load("gameSpeed"), std::runtime_error);
  // Saving over something unreadable renames it instead of deleting it, then writes the value as
  // usual. KeyExists, Load and Save together log a single error, the one for the renaming.
  store.Save("gameSpeed", 1.f);
  EXPECT_EQ(store.LoadFloat("gameSpeed"), 1.f);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("kept it as \"gameSpeed.unreadable-1\""), std::string::npos) << host.Errors()[0];
  EXPECT_TRUE(fs::is_fifo(host.DataDir() / "gameSpeed.unreadable-1"));
  EXPECT_THROW(store.Save("gameSpeed", std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_EQ(store.LoadFloat("gameSpeed"), 1.f);
}

TEST(SaveStore, AFolderWhereThePreviousCopyBelongsIsKeptAsideAndSavingGoesOn) {
  TestHost host;
  SaveStore& store = host.engine().saveStore();
  fs::create_directories(host.DataDir() / "player_state.prev");
  // A file inside makes the folder non-empty, so neither a plain remove nor a rename over it could
  // clear the way. The file also shows later that the contents were kept.
  std::ofstream(host.DataDir() / "player_state.prev" / "inside") << "kept";
  for (const char* text : {"one", "two", "three"}) store.Save("player_state", std::string(text));
  EXPECT_EQ(store.Load("player_state"), "three");
  EXPECT_EQ(store.LoadPrevious("player_state"), "two");
  EXPECT_EQ(files::ReadText(host.DataDir() / "player_state.prev.unreadable-1" / "inside"), "kept");
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("is a folder; kept it as \"player_state.prev.unreadable-1\""), std::string::npos)
      << host.Errors()[0];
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

// A save is a flush to the disk: one that would write what the file already holds writes nothing
// (its inode stays), and a change after it is written.
TEST(Preferences, ASaveThatChangesNothingWritesNothing) {
  TestHost host;
  fs::path file = host.Folder() / "config" / "preferences.json";
  files::WriteAtomic(file, R"({"sound":0})");
  Preferences& p = host.engine().preferences();
  // An atomic write puts a new file in place of the old one, and both exist for a moment, so their
  // inode numbers differ even when the bytes are equal. Comparing the contents would miss such a
  // write.
  auto inode = [&] {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
  };
  const auto first = inode();
  p.SetInt("sound", 0);
  p.Save();
  p.Save();
  EXPECT_EQ(inode(), first);
  p.SetInt("sound", 1);
  p.Save();
  EXPECT_NE(inode(), first);
  EXPECT_EQ(files::ReadText(file), R"({"sound":1})");
  const auto second = inode();
  p.Save();
  EXPECT_EQ(inode(), second);
}

TEST(Preferences, AFileThatCannotBeReadIsNeitherWaitedForNorWrittenOver) {
  TestHost host;
  fs::path file = host.Folder() / "config" / "preferences.json";
  fs::create_directories(file.parent_path());
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  Preferences& p = host.engine().preferences();
  // Opening a pipe to read would wait for a writer, so this call returning at all is part of the
  // test. With nothing loaded, the caller's default of 3 comes back.
  EXPECT_EQ(p.GetInt("show_ps", 3), 3);
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("not a regular file"), std::string::npos) << host.Errors()[0];
  p.SetInt("show_ps", 1);
  p.Save();
  // Unlike the save store, which moves an unreadable file aside, the preferences leave it in
  // place, and the new value does not reach the disk.
  EXPECT_TRUE(fs::is_fifo(file));
}

TEST(Preferences, OnlyTheKeysGivenAreReadOrSet) {
  TestHost host;
  files::WriteAtomic(host.Folder() / "config" / "preferences.json", R"({"sound":0,"other":1,"more":2})");
  Preferences& p = host.engine().preferences();
  // The list is tried in both directions: "hints" is allowed though the file lacks it, while
  // "other" and "more" are in the file but not allowed.
  constexpr std::string_view kept[] = {"sound", "hints"};
  p.KeepOnly(kept);
  EXPECT_EQ(p.GetInt("sound", 1), 0);
  EXPECT_FALSE(p.HasKey("other"));
  ASSERT_EQ(host.Errors().size(), 1u) << "one line for all that is left out";
  EXPECT_NE(host.Errors()[0].find("more: not a preference of the game"), std::string::npos) << host.Errors()[0];
  EXPECT_THROW(p.SetInt("other", 1), std::invalid_argument);
  p.SetInt("hints", 1);
  p.Save();
  EXPECT_EQ(files::ReadText(host.Folder() / "config" / "preferences.json"), R"({"hints":1,"sound":0})");
}

TEST(Preferences, ValuesThatDoNotFitAnIntegerAreIgnored) {
  TestHost host;
  // 4294967296 is 2 to the power 32, which would wrap to 0 if it were cut to 32 bits. The 100
  // nested arrays make the whole file refused, whatever its other entries hold.
  files::WriteAtomic(host.Folder() / "config" / "preferences.json",
                     R"({"a":4294967296,"b":2,"c":)" + std::string(100, '[') + std::string(100, ']') + "}");
  EXPECT_FALSE(host.engine().preferences().HasKey("a"));
  EXPECT_EQ(host.Errors().size(), 1u) << "too deep: not read at all";
  host.Restart();
  files::WriteAtomic(host.Folder() / "config" / "preferences.json", R"({"a":4294967296,"b":2})");
  EXPECT_FALSE(host.engine().preferences().HasKey("a"));
  EXPECT_EQ(host.engine().preferences().GetInt("b"), 2);
  // The errors are kept across the restart: the first is from the nested file, so the new one is
  // at index 1.
  ASSERT_EQ(host.Errors().size(), 2u);
  EXPECT_NE(host.Errors()[1].find("a: not a 32-bit integer"), std::string::npos) << host.Errors()[1];
}

TEST(Files, EmptyFolderRemovesWhatIsInsideAndNeverFollowsALink) {
  TestHost host;
  fs::path inside = host.Folder() / "data", outside = host.Folder() / "outside";
  fs::create_directories(inside / "sub");
  fs::create_directories(outside);
  files::WriteAtomic(inside / "player_state", "x");
  files::WriteAtomic(inside / "sub" / "f", "x");
  files::WriteAtomic(outside / "keep", "x");
  // Walking into this link would delete "keep"; only the link itself may be removed.
  fs::create_directory_symlink(outside, inside / "link");
  files::EmptyFolder(inside);
  EXPECT_TRUE(fs::is_empty(inside));
  EXPECT_TRUE(fs::exists(outside / "keep"));
}

}  // namespace
}  // namespace kg
