// Skins and the skin shop: granting and selecting skins, the shop's items built once per scene,
// buying with coins, the not-enough-money popup, owned skins selected for free, the marks, the
// skin-progress panel, and heroes wearing the selected skin.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "UiDriver.h"
#include "battle/Player.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/PanelSkinProgress.h"
#include "ui/ShopWindow.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Click;
using test::GameHost;
using test::Showing;

// Each case runs on a new host and record. The third case sets the rule most easily broken: with
// 0, 1 and 2 owned and 3 locked, the grant is 3, because only ownership is looked at and a lock
// does not make the search move on.
TEST(Skins, GetNewSkinGrantsTheFirstSkinNotOwnedLockedOrNot) {
  struct Case {
    const char* what;
    std::vector<int> owned, locked;
    int granted;  // -1: nothing changes
  } cases[] = {
      {"fresh record", {}, {}, 0},
      {"0 and 1 owned", {0, 1}, {}, 2},
      {"a locked skin is not skipped", {0, 1, 2}, {3}, 3},
      {"a gap is filled first", {0, 2}, {}, 1},
      {"all owned", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHost host;
    GameManager game;
    PlayerState& s = DataBase::PlayerState();
    for (int i : c.owned) s.ShopItems[static_cast<size_t>(i)].isBuy = true;
    for (int i : c.locked) s.ShopItems[static_cast<size_t>(i)].isLock = true;
    // No case grants 7, so the selection can equal the granted index only if GetNewSkin wrote it.
    // Left at a fresh record's 0, the first case would pass without any selection being made.
    s.item = 7;
    PlayerState before = s;
    game.GetNewSkin();
    if (c.granted < 0) {
      // Comparing the whole save text covers every saved field, the selection of 7 included.
      EXPECT_EQ(ToSaveText(s), ToSaveText(before));
    } else {
      EXPECT_TRUE(s.ShopItems[static_cast<size_t>(c.granted)].isBuy);
      EXPECT_EQ(s.item, c.granted);
      int owned = 0;
      for (const ShopItem& item : s.ShopItems) owned += item.isBuy;
      // Exactly one skin is added: with 0 and 2 owned, skin 1 joins them and the count is 3.
      EXPECT_EQ(owned, static_cast<int>(c.owned.size()) + 1);
    }
  }
}

TEST(Skins, SetSkinSelectsWithoutCheckingOwnership) {
  GameHost host;
  GameManager game;
  game.SetSkin(5);
  EXPECT_EQ(DataBase::PlayerState().item, 5);
  EXPECT_FALSE(DataBase::PlayerState().ShopItems[5].isBuy);
}

// The level scene with the shop opened from the menu.
struct Shop : ::testing::Test {
  GameHost host;
  // Refers to the live record, so it must follow host in declaration order. Tests change it before
  // Open to decide what the shop is built from, and after Open to see what a tap does.
  PlayerState& state = DataBase::PlayerState();
  // Coins are set only after the boot and its first frames, while locks and owned skins are set by
  // the tests before the call. The 0.4 s at the end lets the window finish opening before anything
  // is read or tapped.
  void Open(float coins) {
    host.Boot();
    host.Tick(2);
    state.money = coins;
    UiScript::instance->ShowMenuUi(true);
    host.Tick();
    ASSERT_TRUE(Click(host, "ShopBnt"));
    host.Seconds(0.4f);
  }
  GameObject* Window() { return UiScript::instance->ShopWindow.Get(); }
  ShopWindow& shop() { return *Window()->GetComponent<ShopWindow>(); }
  GameObject* Items() { return shop().itemsContainer.Get(); }
  // The child index doubles as the skin index, so this works only while the views stand in
  // catalogue order.
  Shop_Item& View(int i) { return *Items()->GetChild(i)->GetComponent<Shop_Item>(); }
  // Reads the catalogue, so the tests hold for other prices as long as skin 1 stays more than one
  // coin cheaper than skin 2.
  int Price(int i) { return GameManager::instance->shopItems[static_cast<size_t>(i)].price; }
};

TEST_F(Shop, ShowsEverySkinOnceWithItsPictureAndPriceOrALock) {
  state.ShopItems[4].isLock = true;
  Open(0);
  ASSERT_EQ(Items()->ChildCount(), 11);
  EXPECT_EQ(Window()->LocalScale(), Vector3::One());
  EXPECT_TRUE(View(1).price->ActiveSelf());
  EXPECT_EQ(View(1).price_txt->text, std::to_string(Price(1)));
  EXPECT_EQ(View(0).image->sprite, "skin_0");
  // Skin 0 is in use without being bought: a fresh record selects it while its isBuy is still
  // false. Being worn is enough to hide the price.
  EXPECT_FALSE(View(0).price->ActiveSelf()) << "the skin in use shows no price";
  EXPECT_EQ(View(0).owned_mark->GetComponent<Text>()->text, "IN USE");
  EXPECT_FALSE(View(0).lock_image->ActiveSelf());
  EXPECT_TRUE(View(4).lock_image->ActiveSelf());
  EXPECT_FALSE(View(4).price->ActiveSelf());
  EXPECT_EQ(View(4).image->sprite, "") << "a locked skin shows only its lock";
  EXPECT_FALSE(View(4).image->enabled) << "not even a blank picture";
  EXPECT_TRUE(View(0).image->enabled);
  EXPECT_TRUE(View(0).selected_mark->ActiveSelf()) << "skin 0 is selected in a fresh record";

  ASSERT_TRUE(Click(host, "CloseShop"));
  host.Seconds(0.2f);
  EXPECT_FALSE(Showing(Window()));
  EXPECT_TRUE(Showing(UiScript::instance->ShopBnt->gameObject())) << "back to the menu";
  ASSERT_TRUE(Click(host, "ShopBnt"));
  host.Seconds(0.4f);
  EXPECT_TRUE(Showing(Window()));
  EXPECT_EQ(Items()->ChildCount(), 11) << "no second set of views";
  EXPECT_TRUE(host.Errors().empty());
}

TEST_F(Shop, BuysWithExactlyEnoughCoinsAndShowsThePopupOneCoinShort) {
  Open(0);
  // Set after the shop has opened with 0 coins, so the tap must compare the price with the current
  // balance, not with the one at opening.
  state.money = static_cast<float>(Price(2)) - 1;
  ASSERT_TRUE(Click(host, "Skin2"));
  host.Seconds(0.4f);
  GameObject* popup = shop().NoManyPopup.Get();
  EXPECT_TRUE(Showing(popup));
  EXPECT_EQ(state.money, static_cast<float>(Price(2)) - 1);
  EXPECT_FALSE(state.ShopItems[2].isBuy);
  EXPECT_EQ(state.item, 0);

  // Until OK the notice holds the shop under its backdrop: a finger's tap on a skin beside it, one the
  // coins would pay, reaches no skin and buys nothing.
  ASSERT_LT(Price(1), Price(2) - 1);
  EXPECT_FALSE(Widgets::FindClickable("Skin1")) << "covered, so no script or bot clicks it either";
  // Passing false also finds a button that something covers, which is needed here to learn where
  // to tap.
  Button* covered = Widgets::FindClickable("Skin1", false);
  ASSERT_TRUE(covered);
  Vector2 skin1 = covered->gameObject()->GetComponent<RectTransform>()->CanvasRect().Center();
  EXPECT_EQ(Widgets::HitTest(skin1).button, nullptr) << "the notice's backdrop holds the tap";
  // The tap goes in as pointer events at a position, so it meets whatever lies on top there, as a
  // finger would. Input takes screen coordinates, while CanvasRect and HitTest work in canvas
  // ones, hence the conversion.
  host.engine().input().QueuePointerDown(Canvas::CanvasToScreen(skin1));
  host.engine().input().QueuePointerUp(Canvas::CanvasToScreen(skin1));
  host.Seconds(0.4f);
  EXPECT_FALSE(state.ShopItems[1].isBuy);
  EXPECT_EQ(state.item, 0);
  EXPECT_EQ(state.money, static_cast<float>(Price(2)) - 1);
  EXPECT_TRUE(Showing(popup));

  ASSERT_TRUE(Click(host, "NoManyOk"));
  host.Seconds(0.2f);
  EXPECT_FALSE(Showing(popup));

  state.money = static_cast<float>(Price(2));
  ASSERT_TRUE(Click(host, "Skin2"));
  // A balance equal to the price is enough and leaves exactly 0; one coin less brought the popup
  // above.
  EXPECT_EQ(state.money, 0.f);
  EXPECT_TRUE(state.ShopItems[2].isBuy);
  EXPECT_EQ(state.item, 2);
  EXPECT_FALSE(Showing(popup));
  EXPECT_TRUE(View(2).owned_mark->ActiveSelf());
  EXPECT_FALSE(View(2).price->ActiveSelf());
  EXPECT_TRUE(View(2).selected_mark->ActiveSelf());
  EXPECT_FALSE(View(0).selected_mark->ActiveSelf());
  // Once another skin is worn, skin 0 is for sale like any skin not owned.
  EXPECT_TRUE(View(0).price->ActiveSelf()) << "skin 0 was worn, never bought";

  state.money = 1000;
  ASSERT_TRUE(Click(host, "Skin2"));
  EXPECT_EQ(state.money, 1000.f) << "a tap on the skin in use pays nothing";
  EXPECT_EQ(state.item, 2);
}

TEST_F(Shop, AnOwnedSkinIsSelectedAgainWithoutPayingTwice) {
  state.ShopItems[1].isBuy = true;
  state.ShopItems[3].isBuy = true;
  // Starting from 3 rather than the default 0 shows that the mark follows the record when the
  // views are built.
  state.item = 3;
  Open(1000);
  EXPECT_TRUE(View(3).selected_mark->ActiveSelf());
  ASSERT_TRUE(Click(host, "Skin1"));
  EXPECT_EQ(state.item, 1);
  EXPECT_EQ(state.money, 1000.f);
  ASSERT_TRUE(Click(host, "Skin3"));
  EXPECT_EQ(state.item, 3);
  EXPECT_EQ(state.money, 1000.f);
}

TEST_F(Shop, ALockedSkinOnlyBounces) {
  state.ShopItems[5].isLock = true;
  // The balance is high, so it is the lock that stops the purchase; a lack of coins would have
  // brought up the popup.
  Open(100000);
  PlayerState before = state;
  ASSERT_TRUE(Click(host, "Skin5"));
  // Read straight after the click, while the view is still at the bounce's 0.9 scale.
  EXPECT_EQ(Items()->GetChild(5)->LocalScale(), Vector3::One() * 0.9f);
  EXPECT_EQ(ToSaveText(state), ToSaveText(before));
  EXPECT_FALSE(Showing(shop().NoManyPopup.Get()));
}

TEST_F(Shop, AShortSkinListInTheRecordIsCompletedWithAnErrorLine) {
  // Entries 0 to 3 survive the cut and seven must be added. Marking skin 1 as bought tells a
  // completed list from one rebuilt from nothing.
  state.ShopItems.resize(4);
  state.ShopItems[1].isBuy = true;
  Open(0);
  EXPECT_EQ(Items()->ChildCount(), 11);
  ASSERT_EQ(state.ShopItems.size(), 11u);
  EXPECT_TRUE(state.ShopItems[1].isBuy) << "what was stored is kept";
  ASSERT_EQ(host.Errors().size(), 1u);
  EXPECT_NE(host.Errors()[0].find("4 skins for a catalogue of 11"), std::string::npos);
}

TEST_F(Shop, HeroesWearTheSelectedSkin) {
  Open(1000);
  // Skin 4 is not owned, so this tap buys it and the 1000 coins must cover its price.
  ASSERT_TRUE(Click(host, "Skin4"));
  host.Tick();
  auto heroes = FindObjectsOfType<Player>();
  // Without a hero the loop below would check nothing and pass.
  ASSERT_FALSE(heroes.empty());
  for (Player* p : heroes) {
    auto* model = p->gameObject()->Find("Spine")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->variant, 4);
  }
}

TEST(SkinProgress, ShowsTheCoverAndPercentAndGrantsASkinAtAHundred) {
  GameHost host;
  host.Boot();
  host.Tick(2);
  PlayerState& s = DataBase::PlayerState();
  GameObject* layer = UiScript::instance->PanelSkinProgress.Get();
  PanelSkinProgress& panel = *layer->GetComponent<PanelSkinProgress>();

  s.progressSkin = 37;
  UiScript::instance->ShowProgressSkin();
  // The cover is what remains to be earned: 1 - 37 / 100 = 0.63. At 100 it is gone.
  EXPECT_NEAR(panel.imageProgress->fillAmount, 0.63f, 1e-6f);
  EXPECT_EQ(panel.textProgress->text, "37%");
  ASSERT_TRUE(Click(host, "SkinProgressOk"));
  EXPECT_FALSE(layer->ActiveSelf());
  EXPECT_EQ(s.progressSkin, 37) << "below 100 nothing is granted";
  EXPECT_FALSE(s.ShopItems[0].isBuy);

  s.progressSkin = 100;
  UiScript::instance->ShowProgressSkin();
  EXPECT_EQ(panel.imageProgress->fillAmount, 0.f);
  EXPECT_EQ(panel.textProgress->text, "100%");
  ASSERT_TRUE(Click(host, "SkinProgressOk"));
  EXPECT_EQ(s.progressSkin, 0);
  // The grant comes with OK, not with showing the panel, and goes to the first skin not owned,
  // here 0.
  EXPECT_TRUE(s.ShopItems[0].isBuy);
  EXPECT_EQ(s.item, 0);

  for (ShopItem& item : s.ShopItems) item.isBuy = true;
  s.item = 6;
  s.progressSkin = 120;
  UiScript::instance->ShowProgressSkin();
  ASSERT_TRUE(Click(host, "SkinProgressOk"));
  // Progress goes back to 0 even when there is no skin left to grant, and the 20 above a hundred
  // are not carried over.
  EXPECT_EQ(s.progressSkin, 0);
  EXPECT_EQ(s.item, 6) << "every skin owned: nothing changes";
}

}  // namespace
}  // namespace kg
