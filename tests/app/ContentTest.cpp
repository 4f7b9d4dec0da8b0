// Content the interface relies on is checked at start: a wrong value is refused with an error that
// names the file and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Content.h"
#include "platform/Files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

// A copy of the built-in content with one member of one file replaced.
fs::path ContentWith(const std::string& file, const std::string& member, const json::Json& value) {
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("keelguard-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(dir);
  fs::copy(Content::DefaultFolder(), dir, fs::copy_options::recursive);
  json::Json j = json::Json::parse(*files::ReadText(dir / file));
  j[member] = value;
  std::ofstream(dir / file) << j.dump();
  return dir;
}

TEST(Content, TheBuiltInContentLoadsWithTheInterfacesTables) {
  Content c = Content::Load(Content::DefaultFolder());
  EXPECT_EQ(c.Ui().speedX1, "speed_x1");
  EXPECT_GE(c.Ui().smallSize, 16.f);
}

TEST(Content, WrongInterfaceValuesAreRefusedNamingFileAndField) {
  struct Case {
    std::string file, member;
    json::Json value;
    std::string says;
  };
  const Case cases[] = {
      {"game.json", "slotsCost", json::Json::array({0, 20, 50, 120, 250, 999}), "content/game.json: slotsCost"},
      {"game.json", "slotsCost", json::Json::array({0, 20, 1000}), "content/game.json: slotsCost"},
      {"ui.json", "labelSize", 8, "content/ui.json: text sizes"},
      {"ui.json", "panel", "blue", "content/ui.json: panel"},
  };
  for (const Case& c : cases) {
    fs::path dir = ContentWith(c.file, c.member, c.value);
    try {
      Content::Load(dir);
      ADD_FAILURE() << c.member << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kg
