// The browser's journal of the data folder, read and put back as the page does at start: only an
// object of texts by plain file names is a journal; anything else is kept aside and changes nothing,
// and a journal never takes away the copy the folder had nor what was kept aside there.
#include <gtest/gtest.h>

#include "TempFolders.h"
#include "platform/stores/Files.h"
#include "platform/stores/Journal.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// Each damaged text must be refused and also explained. The reason is searched for a fragment
// rather than compared whole, so a row may give only the part that tells its case apart, such as
// "holds null" without the name before it.
TEST(Journal, OnlyAnObjectOfTextsByPlainFileNamesIsRead) {
  auto files = journal::Read(R"({"player_state":"{}","gameSpeed":"2"})");
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(*files, (journal::Files{{"player_state", "{}"}, {"gameSpeed", "2"}}));
  struct Case {
    const char* text;
    const char* why;
  };
  const Case damaged[] = {
      {"5", "is 5, not an object of texts"},
      {"true", "not an object of texts"},
      {R"("player_state")", "not an object of texts"},
      {"[1,2]", "not an object of texts"},
      {"[]", "not an object of texts"},
      {"{}", "holds no file"},
      {"null", "not an object of texts"},
      {R"({"player_state":5})", "\"player_state\" holds 5, not a text"},
      {R"({"player_state":null})", "holds null"},
      {R"({"player_state":{}})", "holds {}"},
      {R"({"a/b":"x"})", "\"a/b\" is no file name"},
      {R"({"..":"x"})", "is no file name"},
      {R"({".player_state.tmp":"x"})", "is no file name"},
      {R"({"":"x"})", "is no file name"},
      {R"({"a\u0000b":"x"})", "is no file name"},
      {R"({"gameSpeed":"1","gameSpeed":"2"})", "names \"gameSpeed\" twice"},
      {R"({"player_state":)", "is not valid JSON"},
  };
  // Stands outside the table because its 201-letter name is built at run time; only the refusal is
  // checked here, not the reason.
  EXPECT_FALSE(journal::Read("{\"" + std::string(201, 'n') + "\":\"x\"}")) << "a name no file system takes";
  for (const Case& c : damaged) {
    std::string why;
    EXPECT_FALSE(journal::Read(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
  }
}

// Gives each test a fresh folder to work in. Get returns nullopt for a file that is not there,
// which is how the tests tell a removed file from an empty one.
struct Folder {
  fs::path path = test::FreshFolder("journal");
  void Put(const std::string& name, const std::string& text) const { files::WriteAtomic(path / name, text); }
  std::optional<std::string> Get(const std::string& name) const { return files::ReadText(path / name); }
};

TEST(Journal, PuttingItBackMakesTheFolderItsFilesAndKeepsWhatItReplacedAsTheCopy) {
  Folder f;
  f.Put("player_state", "stored");
  f.Put("player_state.prev", "older");
  f.Put("gameSpeed", "2");
  f.Put("player_state.unreadable-1", "kept");
  // A directory, not a file, under a kept-aside name: the removal of what the journal lacks has to
  // pass over it as well.
  fs::create_directory(f.path / "x.prev.unreadable-1");
  // The journal names player_state alone. So "stored" moves to player_state.prev and pushes out
  // "older", gameSpeed goes because the journal lacks it, and both names with ".unreadable-" stay
  // although the journal lacks them too.
  EXPECT_EQ(journal::Restore(f.path, R"({"player_state":"newer"})"), journal::Restored::restored);
  EXPECT_EQ(f.Get("player_state"), "newer");
  EXPECT_EQ(f.Get("player_state.prev"), "stored") << "the folder's copy is the one to fall back on";
  EXPECT_EQ(f.Get("gameSpeed"), std::nullopt) << "a file the journal lacks was removed after it was written";
  EXPECT_EQ(f.Get("player_state.unreadable-1"), "kept");
  EXPECT_TRUE(fs::is_directory(f.path / "x.prev.unreadable-1"));

  // A journal that brings its own copy is the newer one, whole.
  EXPECT_EQ(journal::Restore(f.path, R"({"player_state":"last","player_state.prev":"newer","gameSpeed":"1"})"),
            journal::Restored::restored);
  EXPECT_EQ(f.Get("player_state"), "last");
  EXPECT_EQ(f.Get("player_state.prev"), "newer");
  EXPECT_EQ(f.Get("gameSpeed"), "1");
  // The first restore had removed gameSpeed, so this one found no earlier text to turn into a
  // copy.
  EXPECT_EQ(f.Get("gameSpeed.prev"), std::nullopt) << "nothing to fall back on where nothing was";
}

TEST(Journal, ADamagedOneChangesNothingAndIsKeptAside) {
  Folder f;
  f.Put("player_state", "stored");
  // Takes number 1 beforehand, so the damaged journal has to go to the next free number, 2,
  // instead of overwriting what was kept earlier.
  f.Put("journal.unreadable-1", "an earlier one");
  std::string why;
  // "[]" is valid JSON and is refused for its shape alone. Nothing may be written to player_state
  // before the whole journal has been accepted.
  EXPECT_EQ(journal::Restore(f.path, "[]", &why), journal::Restored::setAside);
  EXPECT_EQ(why, "is [], not an object of texts");
  EXPECT_EQ(f.Get("player_state"), "stored");
  EXPECT_EQ(f.Get("journal.unreadable-1"), "an earlier one");
  EXPECT_EQ(f.Get("journal.unreadable-2"), "[]");
}

}  // namespace
}  // namespace kg
