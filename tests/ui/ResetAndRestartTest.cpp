// The progress reset from the settings, which must really start afresh and touch nothing outside the
// app's data folder, and the target registries after a won scene is reloaded.
#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsLog.h"
#include "GameHost.h"
#include "UiDriver.h"
#include "app/Scenes.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "platform/stores/Files.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/UiScript.h"
#include "world/BgManager.h"

namespace kg {
namespace {

namespace fs = std::filesystem;
using test::Click;
using test::Events;
using test::GameHost;

// Checks that a progress reset wipes the record and the data folder but nothing beyond it, that it
// refuses folders it must not empty, and that a reloaded scene is complete and registers only its
// own units. The tests boot a host, bring the game into a state by clicks and direct edits of the
// record, trigger the reset or restart, and then look at the game, the logged errors and the files
// on disk. Names are sorted because a directory iterator gives them in no fixed order.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Needs a game in which the pause button can be clicked; the reset question is reached through the
// settings. The function returns void because ASSERT_TRUE requires it, and a failed click leaves
// this helper only, not the calling test.
void ConfirmReset(GameHost& host) {
  ASSERT_TRUE(Click(host, "PauseButton"));
  ASSERT_TRUE(Click(host, "ResetButton"));
  ASSERT_TRUE(Click(host, "ResetYes"));
}

TEST(ProgressReset, EndsInARunningGameOfAFreshRecordAndDeletesOnlyInsideTheDataFolder) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  // A record with progress, a second app start (so the next game would begin with a loss), and things
  // in the data folder the reset must remove, including a link to a folder outside it.
  PlayerState& old = DataBase::PlayerState();
  // These values differ from those of a fresh record, so whatever survives the reset shows up. The
  // 37 diamonds are also searched for in the saved files at the end.
  old.money = 444;
  old.diamond = 37;
  old.indexWinGroup = 12;
  // Called for its effect alone, as the result is dropped; it has to come before the list is
  // indexed at 2.
  GameManager::instance->GetUpgradeLevel(UpgradeType::addMoney);
  old.upgrades[2].level = 3;
  host.engine().preferences().SetInt("platform", 0);
  host.engine().preferences().Save();
  host.RestartApp();
  host.Tick(3);
  fs::path outside = host.Folder() / "outside";
  fs::create_directories(outside);
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the reset runs.
  std::ofstream(outside / "keep.txt") << "not the game's";
  fs::create_directory_symlink(outside, host.DataDir() / "link");
  fs::create_directories(host.DataDir() / "cache" / "deep");
  std::ofstream(host.DataDir() / "cache" / "deep" / "x") << "x";
  // Attached after the restart and the loss that comes with it, so the zero counts below speak
  // about the reset only.
  Events events(host.engine());
  ASSERT_TRUE(test::PlayOnAfterALoss(host));

  ConfirmReset(host);
  host.Tick(4);
  EXPECT_TRUE(host.Errors().empty()) << host.Errors()[0];
  EXPECT_EQ(SceneManager::ActiveSceneName(), "level");
  // Fetched again, because the reference above dates from before the restart.
  PlayerState& s = DataBase::PlayerState();
  EXPECT_TRUE(GameManager::instance->IsGame());
  EXPECT_EQ(s.money, 0.f);
  EXPECT_EQ(s.diamond, 0);
  EXPECT_EQ(s.indexGroup, 1) << "the first wave of a fresh record has spawned";
  ASSERT_EQ(s.units.size(), 1u);
  EXPECT_EQ(s.units[0]->level, 0);
  EXPECT_EQ(s.slots, std::vector<int>{0});
  for (const auto& u : s.upgrades) EXPECT_EQ(u.level, 0);
  EXPECT_EQ(events.Count("lose_wave"), 0) << "the fresh game starts without a loss";
  EXPECT_EQ(events.Count("start_game"), 0) << "a reset is no app start";
  EXPECT_EQ(host.engine().saveStore().LoadFloat("gameSpeed"), 1.f);
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(host.engine().preferences().HasKey("platform")) << "preferences stay";

  EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "the link was removed, not followed";
  // The folder is listed after quitting, so a late save that brought the old record back would be
  // caught as well.
  host.engine().Quit();
  host.Tick();
  for (const std::string& name : Listing(host.DataDir())) {
    // A prefix is compared, not the whole name, so files named after the two saves with something
    // appended are accepted. The link and the cache folder are not.
    EXPECT_TRUE(name.starts_with("player_state") || name.starts_with("gameSpeed")) << name;
    auto text = files::ReadText(host.DataDir() / name);
    EXPECT_EQ(text->find("\"diamond\":37"), std::string::npos) << name << " holds the old record";
  }
}

TEST(ProgressReset, RefusesAFolderThatIsNotTheAppsOwnAndDeletesNothing) {
  fs::path base = test::FreshFolder("reset");
  fs::create_directories(base / "real");
  std::ofstream(base / "real" / "precious") << "1";
  std::ofstream(base / "file") << "1";
  const char* home = std::getenv("HOME");
  struct Case {
    fs::path folder;
    std::string says;
  };
  // The last rows depend on HOME. With /home/x, the folder itself is the home folder and /home
  // holds it; with /root, the parent is / and counts as the filesystem root. If HOME is unset,
  // both rows fall back to /.
  const Case cases[] = {
      {"", "is not set"},
      {"/", "is the filesystem root"},
      {base / "file", "is not a folder"},
      {base / ".." / fs::path(base.filename()) / "file", "is not a folder"},
      {home ? fs::path(home) : fs::path("/"), home ? "is the home folder" : "is the filesystem root"},
      {home ? fs::path(home).parent_path() : fs::path("/"),
       home && fs::path(home).parent_path() != "/" ? "holds the home folder" : "is the filesystem root"},
      {base / "real", ""}};
  for (const Case& c : cases) EXPECT_EQ(files::UnsafeToEmpty(c.folder), c.says) << c.folder;

  // A data folder that is itself a link: the app starts and saves through it, but the reset refuses.
  fs::create_directories(base / "host");
  fs::create_directory_symlink(base / "real", base / "host" / "data");
  EXPECT_EQ(files::UnsafeToEmpty(base / "host" / "data"), "is a link");
  // A trailing slash normally makes the system resolve the link and look at its target, so this
  // spelling has to be recognised separately.
  EXPECT_EQ(files::UnsafeToEmpty(base / "host" / "data/"), "is a link");
  {
    // The inner scope destroys the host before the folders under it are removed.
    GameHost host(base / "host");
    host.Boot();
    host.Tick(2);
    DataBase::PlayerState().money = 55;
    ConfirmReset(host);
    host.Tick(2);
    // A refusal is reported in exactly one error line and leaves the record and the target folder
    // as they were, with the question closed.
    ASSERT_EQ(host.Errors().size(), 1u);
    EXPECT_NE(host.Errors()[0].find("reset refused"), std::string::npos) << host.Errors()[0];
    EXPECT_NE(host.Errors()[0].find("is a link; nothing was deleted"), std::string::npos) << host.Errors()[0];
    EXPECT_TRUE(fs::exists(base / "real" / "precious"));
    EXPECT_EQ(DataBase::PlayerState().money, 55.f);
    EXPECT_FALSE(UiScript::instance->SettingsPopup->Find("SureWindow")->ActiveSelf());
  }
  fs::remove_all(base);
}

// What a host shows after a replay and after a reset: nothing of the new scene until it is complete,
// the wave number, the prices and the ground all in place from its first shown frame.
TEST(SceneLoads, EveryFrameAHostShowsAfterAReplayOrAResetIsComplete) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  // Names whatever the current scene still lacks. It returns early when the controller or the
  // ground manager is absent, because the later checks dereference both.
  auto complete = [] {
    std::vector<std::string> missing;
    UiScript* ui = UiScript::instance.Get();
    if (!ui || !BgManager::instance) return std::vector<std::string>{"the level scene"};
    // A label still reading 0 counts as not filled in yet; the first wave is number 1.
    if (ui->Level_number->text == "0") missing.push_back("the wave number");
    for (ButtonControl* b : FindObjectsOfType<ButtonControl>())
      if (b->textCost->text.empty()) missing.push_back(b->gameObject()->Name() + "'s price");
    if (BgManager::instance->gameObject()->ChildCount() == 0) missing.push_back("the ground");
    return missing;
  };
  auto watch = [&](const char* what, int frames) {
    int shown = 0;
    for (int i = 0; i < frames; ++i) {
      host.Tick();
      // Frames the host would not show may be incomplete, so they are skipped rather than checked.
      if (!ShowsCompleteScene(host.engine())) continue;
      ++shown;
      std::vector<std::string> missing = complete();
      EXPECT_TRUE(missing.empty()) << what << ", frame " << i << " shown without " << missing[0];
    }
    // Without this, a host that showed no frame at all would pass, since each one would have been
    // skipped.
    EXPECT_GT(shown, 0) << what;
  };
  GameManager::instance->Lose();
  host.Seconds(1.5f);
  ASSERT_TRUE(Click(host, "button"));  // TRY AGAIN: the fade, then the scene again
  watch("after a replay", 120);
  ConfirmReset(host);
  watch("after a reset", 60);
  EXPECT_TRUE(host.Errors().empty());
}

TEST(Registries, AfterAWonSceneIsReloadedOnlyTheNewScenesUnitsAreRegistered) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  DataBase::PlayerState().money = 1000;
  // Slots come before heroes, so that the two bought heroes have places next to the starting one,
  // which makes three units.
  ASSERT_TRUE(Click(host, "AddSlotButton"));
  ASSERT_TRUE(Click(host, "AddSlotButton"));
  host.Tick();
  ASSERT_TRUE(Click(host, "AddHeroButton"));
  host.Tick();
  ASSERT_TRUE(Click(host, "AddHeroButton"));
  host.Tick(2);
  ASSERT_EQ(TargetManager::players.size(), 3u);

  host.engine().input().QueueKey(Key::W);
  host.Tick();
  ASSERT_TRUE(UiScript::instance->WinPopup->ActiveSelf());
  host.Seconds(1.4f);
  ASSERT_TRUE(Click(host, "button"));
  // Taken while the old scene still lives; it turns false when that scene is destroyed.
  Ref<PlaceManager> oldPlaces = PlaceManager::instance;
  host.Seconds(1.1f);
  ASSERT_FALSE(oldPlaces) << "the scene was reloaded";
  host.Tick(2);
  PlaceManager& places = *PlaceManager::instance;
  EXPECT_EQ(TargetManager::players.size(), places.players.size());
  for (const auto& unit : TargetManager::players) EXPECT_TRUE(unit.IsAlive());
  for (const auto& unit : TargetManager::enemies) EXPECT_TRUE(unit.IsAlive());
  // The price is five coins for each unit standing, so three units give 15. Units left over from
  // the old scene would push it up.
  EXPECT_EQ(GameManager::instance->GetCost(ButtonControlType::addHero), 5 * static_cast<int>(places.players.size()));
  EXPECT_EQ(places.players.size(), DataBase::PlayerState().units.size());
}

}  // namespace
}  // namespace kg
