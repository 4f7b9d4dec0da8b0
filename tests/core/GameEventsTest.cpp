// The game's events as the layers above hear them: a played game tells its waves, shots, hits,
// kills, pickups and build actions; a loss tells the loss and then the fail popup, a frame later.
#include <gtest/gtest.h>

#include <map>

#include "GameHost.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

// Counts each event by name and keeps the order of the rarer ones.
struct Heard {
  Object owner;
  std::map<std::string, int> counts;
  std::vector<std::string> story;  // every event but the frequent battle ones, in order
  void Note(const std::string& name, bool tell = true) {
    ++counts[name];
    if (tell) story.push_back(name);
  }
  Heard() {
    GameEvents::OnShot.AddListener(&owner,
                                   [this](int level, Vector3) { Note("shot " + std::to_string(level), false); });
    GameEvents::OnHit.AddListener(&owner, [this](Vector3, float damage, HitOn) {
      EXPECT_GT(damage, 0);
      Note("hit", false);
    });
    GameEvents::OnEnemyKilled.AddListener(&owner, [this](Vector3, float coins) {
      EXPECT_GT(coins, 0);
      Note("killed", false);
    });
    GameEvents::OnEnemyDied.AddListener(&owner, [this](Vector3) { Note("died", false); });
    GameEvents::OnPickup.AddListener(&owner, [this](bool coin) { Note(coin ? "coin" : "diamond", false); });
    GameEvents::OnWaveStarted.AddListener(
        &owner, [this](int index, bool bonus) { Note(bonus ? "bonus wave" : "wave " + std::to_string(index)); });
    GameEvents::OnWaveEnded.AddListener(&owner, [this] { Note("wave ended"); });
    GameEvents::OnHeroPlaced.AddListener(
        &owner, [this](int slot, int level) { Note("hero " + std::to_string(slot) + " " + std::to_string(level)); });
    GameEvents::OnSlotOpened.AddListener(&owner, [this](int slot) { Note("slot " + std::to_string(slot)); });
    GameEvents::OnPurchase.AddListener(&owner, [this](ButtonControlType) { Note("purchase"); });
    GameEvents::OnLoss.AddListener(&owner, [this] { Note("loss"); });
    GameEvents::OnPopup.AddListener(&owner, [this](bool win) { Note(win ? "win popup" : "fail popup"); });
  }
};

TEST(GameEvents, AGameTellsWhatHappensInOrder) {
  test::StartedGame host;
  Heard heard;
  GameManager& game = *GameManager::instance;
  DataBase::PlayerState().money = 100;
  game.BuyUpgrade(ButtonControlType::addSlot);
  game.BuyUpgrade(ButtonControlType::addHero);
  host.Seconds(40);
  EXPECT_GT(heard.counts["shot 0"], 0);
  EXPECT_GT(heard.counts["hit"], 0);
  EXPECT_GT(heard.counts["killed"], 0);
  EXPECT_GE(heard.counts["died"], heard.counts["killed"]) << "every kill is a death";
  EXPECT_GT(heard.counts["coin"], 0);
  ASSERT_GE(heard.story.size(), 6u) << ::testing::PrintToString(heard.story);
  EXPECT_EQ(std::vector<std::string>(heard.story.begin(), heard.story.begin() + 6),
            (std::vector<std::string>{"slot 1", "purchase", "hero 1 0", "purchase", "wave ended", "wave 1"}))
      << "the first wave was spawned before the listener came";

  heard.story.clear();
  game.Lose();
  EXPECT_EQ(heard.story, std::vector<std::string>{"loss"}) << "the popup waits for the next frame";
  host.Tick(2);
  EXPECT_EQ(heard.story, (std::vector<std::string>{"loss", "fail popup"}));
}

}  // namespace
}  // namespace kg
