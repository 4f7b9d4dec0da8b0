// What the game keeps static registers its own reset and its own check that the reset left it empty:
// after a game has run, each of them holds something, and one reset leaves each of them empty.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "core/DataBase.h"
#include "platform/engine/Statics.h"
#include "ui/UiScript.h"
#include "world/Util.h"

namespace kg {
namespace {

TEST(Statics, OneResetForgetsEverythingAGameLeftStatic) {
  test::StartedGame host;
  UiScript::instance->ShowMenuUi(true);  // the level strip wakes with the menu
  Util::Instance();                      // the shared object comes with the first delayed call
  host.Seconds(5);
  ASSERT_GE(Statics::Names().size(), 16u) << "the instances, the record, the target lists and the events";
  EXPECT_EQ(Statics::Held(), Statics::Names()) << "the game had them all up";
  DataBase::PlayerState().diamond = 77;

  Statics::ResetAll();

  EXPECT_EQ(Statics::Held(), std::vector<std::string>{}) << "each one forgotten";
  EXPECT_EQ(DataBase::PlayerState().diamond, 0) << "the record is loaded afresh (none is stored)";
}

}  // namespace
}  // namespace kg
