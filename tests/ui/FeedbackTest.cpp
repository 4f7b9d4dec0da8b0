// What the battle shows and plays as it happens, without changing how it plays: a merge's payoff as
// its hero stands up (a burst, the model flashed and swollen, "LEVEL N", the sound and a pulse), each
// hero's level badge, a hit enemy's flash, the vessel's shake, and a collected pickup flying to its
// counter as it pays.
#include <gtest/gtest.h>

#include "AudioCapture.h"
#include "UiDriver.h"
#include "app/GameSounds.h"
#include "battle/BattleHost.h"
#include "battle/Enemy.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "core/GameEvents.h"
#include "platform/engine/Presentation.h"
#include "progress/GameManager.h"
#include "ui/WorldMarks.h"
#include "world/Coin.h"

namespace kg {
namespace {

using test::BattleHost;
using test::Unit;

WaveSpec FarWalker() { return test::Idle("walker", 1); }

// The `dump ui` widgets whose path ends with `name`.
std::vector<json::Json> Widgets(const std::string& name) {
  // Each call parses a fresh dump, so the result is a snapshot: call again after a tick to see
  // changes. The slash in front of `name` makes it match whole path parts, so "Coin" does not find
  // "BigCoin". Empty when no widget matches.
  std::vector<json::Json> out;
  const json::Json ui = json::Json::parse(DescribeUi());
  for (const json::Json& w : ui["widgets"]) {
    std::string path = w["path"];
    if (path.ends_with("/" + name)) out.push_back(w);
  }
  return out;
}

// In the dump's order, which the tests compare as it stands.
std::vector<std::string> BadgeNumbers() {
  std::vector<std::string> out;
  for (const json::Json& w : Widgets("LevelBadge/Number")) out.push_back(w["text"]);
  return out;
}

TEST(Feedback, AMergePaysOffAsItsHeroStandsUpAndEveryHeroWearsItsLevel) {
  BattleHost host;
  host.engine().audio().SetBank(host.content().Sounds());
  host.Start(
      [](PlayerState& s) {
        // Levels count from 0 here and from 1 on the badges: levels 0, 0 and 1 read "1", "1" and
        // "2". Only the first two heroes share a level, so they are the pair that merges.
        s.slots = {0, 1, 2};
        s.units = {Unit(0, 0), Unit(1, 0), Unit(2, 1)};
      },
      {FarWalker()});
  host.Tick();
  EXPECT_EQ(BadgeNumbers(), (std::vector<std::string>{"1", "1", "2"})) << "levels from 1, one badge a hero";
  std::vector<std::pair<int, int>> done;
  Object listener;
  GameEvents::OnMergeDone.AddListener(&listener, [&](int slot, int level) { done.emplace_back(slot, level); });
  // Taken before the merge, so that only the pulses it causes are counted below.
  const int pulses = host.engine().haptics().PulseCount();

  PlaceManager::instance->Merge();
  // This wait and the next bracket the half second: nothing may be done at 0.45 s, and the merge
  // must be done by about 0.55 s.
  host.Seconds(0.45f);
  EXPECT_TRUE(done.empty()) << "the pair is still flying: the merge keeps its half second";
  host.Seconds(0.1f);
  ASSERT_EQ(done, (std::vector<std::pair<int, int>>{{0, 1}})) << "the merged hero, level 1, on the first's slot";
  // Found by its slot, the first hero's, where the merged one must stand; the pointer stays null
  // if no hero is there, which the assertion catches before it is used.
  Player* merged = nullptr;
  for (auto& p : PlaceManager::instance->players)
    if (p->Slot == 0) merged = p.Get();
  ASSERT_TRUE(merged);
  auto* model = merged->spine->GetComponent<MeshRenderer>();
  const double now = host.engine().clock().time;
  // The merge landed up to 0.1 s ago, within the last wait, so its time stamps trail the clock by
  // no more than that.
  EXPECT_NEAR(model->flashTime, now, 0.1) << "flashed";
  EXPECT_NEAR(model->punchTime, now, 0.1) << "and swollen";
  EXPECT_EQ(merged->gameObject()->LocalScale(), Vector3::One() * host.content().Battle().heroes[1].scale)
      << "in the drawing only: its transform keeps its level's scale";
  bool burst = false;
  // Other systems may exist, and one of this kind may not have played, so a single "merge" system
  // that has played is enough.
  for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>()) burst |= p->kind == "merge" && p->playCount > 0;
  EXPECT_TRUE(burst);
  EXPECT_EQ(host.engine().audio().PlayCount(sounds::kLevelUp), 1);
  EXPECT_EQ(host.engine().haptics().PulseCount(), pulses + 1);
  // The dump is read after one more frame, so the interface has had a chance to show the new title
  // and badges.
  host.Tick();
  bool title = false;
  for (const json::Json& w : Widgets("FlyText/Text")) title |= w.value("text", "") == "LEVEL 2";
  EXPECT_TRUE(title) << "LEVEL 2 rises over it";
  // The merged hero and the untouched third are both level 1 now, hence two badges reading "2".
  EXPECT_EQ(BadgeNumbers(), (std::vector<std::string>{"2", "2"})) << "the pair's badges went with it";
}

TEST(Feedback, AHitFlashesTheEnemyTheVesselShakesAndAPickupFliesToItsCounter) {
  BattleHost host;
  host.Start({}, {FarWalker()});
  Enemy* enemy = FindObjectsOfType<Enemy>().at(0);
  static_cast<ITarget*>(enemy)->Damage(1, true);
  // No tick lies between the hit and this check, so the stamp must equal the clock; the vessel's
  // shake below is checked the same way.
  EXPECT_NEAR(enemy->body->flashTime, host.engine().clock().time, 1e-6);

  GameManager::instance->ShipDamage();
  auto* hull = GameManager::instance->ship->GetComponent<MeshRenderer>();
  EXPECT_NEAR(hull->shakeTime, host.engine().clock().time, 1e-6);

  GameManager::instance->DropMoney({0, 0, 20}, true);
  host.Seconds(0.2f);
  Coin* coin = FindObjectsOfType<Coin>().at(0);
  // Read before the pickup is collected, so the last check sees the payment whether it comes at
  // the start of the flight or at its end.
  const float money = DataBase::PlayerState().money;
  coin->Get();
  EXPECT_FALSE(coin->gameObject()->GetComponent<MeshRenderer>()->visible) << "the interface shows its flight";
  host.Tick();
  ASSERT_EQ(Widgets("WorldMarks/Coin").size(), 1u);
  // Kept as a rectangle of its own, since the dump describes only the current frame and the mark
  // moves on.
  Rect start = test::RectOf(Widgets("WorldMarks/Coin")[0]["rect"]);
  // Stops just short of landing, while the mark still exists to be measured.
  host.Seconds(WorldMarks::kFlightSeconds - 0.05f);
  Rect late = test::RectOf(Widgets("WorldMarks/Coin").at(0)["rect"]);
  Rect counter = test::RectOf(test::UiWidget("CoinInformer/Icon")["rect"]);
  // Only the vertical distance is compared, so the path may curve sideways.
  EXPECT_LT(std::abs(late.Center().y - counter.Center().y), std::abs(start.Center().y - counter.Center().y))
      << "on its way to the coin counter";
  // The flight had less than 0.05 s left, so 0.1 s carries it past its end and the mark must be
  // gone.
  host.Seconds(0.1f);
  EXPECT_TRUE(Widgets("WorldMarks/Coin").empty()) << "landed";
  EXPECT_GT(DataBase::PlayerState().money, money) << "and paid";
}

}  // namespace
}  // namespace kg
