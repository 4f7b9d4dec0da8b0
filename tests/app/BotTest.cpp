// The built-in player: it plays a fresh record through the buttons, loses, closes the fail popup and
// starts the next run, with no error on the way.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "app/Bot.h"
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {
namespace {

TEST(Bot, PlaysARunToItsEndAndStartsTheNext) {
  test::GameHost host;
  host.Boot();
  Bot bot;
  for (int frame = 0; frame < 60 * 900 && DataBase::PlayerState().countReplays < 1; ++frame) {
    bot.BeforeTick();
    host.Tick();
  }
  ASSERT_EQ(DataBase::PlayerState().countReplays, 1) << "the first run ended and the popup was closed";
  host.Seconds(2);
  EXPECT_TRUE(GameManager::instance->IsGame()) << "the next run plays";
  EXPECT_GT(bot.Clicks(), 5);
  EXPECT_GE(DataBase::PlayerState().indexWinGroup, 4) << "it got past the first waves";
  EXPECT_TRUE(host.Errors().empty()) << host.Errors().front();
}

}  // namespace
}  // namespace kg
