// Pickups pay exactly once: by a tap, by drifting close, or at the end of the wave.
#include <gtest/gtest.h>

#include "battle/BattleHost.h"
#include "platform/physics/Physics.h"
#include "progress/GameManager.h"
#include "world/Coin.h"

namespace kg {
namespace {

using test::BattleHost;

struct Pickups : ::testing::Test {
  BattleHost host;
  void SetUp() override {
    WaveSpec w;
    // The wave does not advance, and the exact balances below rely on the pickup being the only
    // income.
    w.speed = 0;
    w.rows = {{"walker", 1, 300, 3}};
    host.Start({}, {w});
  }
  Coin* Drop(Vector3 at, bool isCoin = true) {
    GameManager::instance->DropMoney(at, isCoin);
    // DropMoney hands nothing back, so the pickup is looked up in the scene. Each test drops just
    // one, which makes the last found the right one.
    auto all = FindObjectsOfType<Coin>();
    return all.back();
  }
};

TEST_F(Pickups, ATappedCoinPaysOnceEvenWhenTheWaveEndsToo) {
  Coin* coin = Drop({0, 0, 30});
  host.Tick();
  // Two taps and the wave's end fall in the same frame, before the payment is made, and still add
  // up to 1 coin.
  coin->Get();
  coin->Get();
  coin->Done();
  host.Seconds(0.5f);
  EXPECT_FLOAT_EQ(DataBase::PlayerState().money, 1.f);
  EXPECT_TRUE(FindObjectsOfType<Coin>().empty());
}

TEST_F(Pickups, ALandedCoinDriftsAndIsCollectedNearTheVessel) {
  Coin* coin = Drop({0, 0, 12});
  host.Seconds(2.5f);
  // Nobody calls Get here: landing sets isGet by itself, and isDone stays false until the coin has
  // drifted in.
  EXPECT_TRUE(coin->isGet) << "landed on the ground";
  EXPECT_FALSE(coin->isDone);
  host.Seconds(3.f);
  EXPECT_FLOAT_EQ(DataBase::PlayerState().money, 1.f);
}

TEST_F(Pickups, DiamondsPayDiamondsWhateverTheIncome) {
  DataBase::PlayerState().Income = 3;
  GameManager::instance->TimeBonusIncome = 10;
  GameManager::instance->ValueBonusIncome = 50;
  Coin* diamond = Drop({0, 0, 30}, false);
  // The gain is measured from the balance before the tap: exactly one diamond, with the income
  // bonuses left out.
  int before = DataBase::PlayerState().diamond;
  host.Tick();
  diamond->Get();
  host.Seconds(0.5f);
  EXPECT_EQ(DataBase::PlayerState().diamond, before + 1);
  EXPECT_FLOAT_EQ(DataBase::PlayerState().money, 0.f);
}

TEST_F(Pickups, APickupGoneWithItsSceneNeverPays) {
  Coin* coin = Drop({0, 0, 30});
  host.Tick();
  coin->Get();
  // Get only starts the collection. Destroying the object before it ends cancels the payment,
  // though the same 0.5 s is enough for a tapped coin to pay.
  Destroy(coin->gameObject());
  host.Seconds(0.5f);
  EXPECT_FLOAT_EQ(DataBase::PlayerState().money, 0.f);
}

}  // namespace
}  // namespace kg
