// The build and upgrade buttons as a player taps them: what they show, what a tap buys and pays,
// and the taps the rules do not allow, which do nothing.
#include <gtest/gtest.h>

#include "AnalyticsLog.h"
#include "GameHost.h"
#include "UiDriver.h"
#include "battle/PlaceManager.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "platform/widgets/EventSystem.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/ButtonUpgradeHero.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Click;
using test::Events;

// The base class is built before `events`, so the engine it listens to already exists. The
// accessors return references to the live game state: writing through them changes the game, and
// they are valid only while a Level is running.
struct Level : test::StartedGame {
  Events events{engine()};
  PlayerState& state() { return DataBase::PlayerState(); }
  GameManager& game() { return *GameManager::instance; }
  ButtonControl& Build(const std::string& name) {
    // The chain is dereferenced unchecked, so the name must be a button under panelControl.
    return *UiScript::instance->panelControl->Find(name)->GetComponent<ButtonControl>();
  }
};

// One purchase after another on a single balance: slot, hero, merge, then the remaining slots.
// Each expected sum builds on the one before, so a step added or moved shifts all the later ones.
TEST(BuildButtons, BuyHeroesSlotsAndMergesAsPriced) {
  Level l;
  l.state().money = 1000;
  l.Tick();
  // Slot 0 is open from the start, so index 1 is the price of the first slot that can be bought.
  int slotPrice = l.game().slotsCost[1];
  const float afterSlot = 1000.f - static_cast<float>(slotPrice);
  EXPECT_EQ(l.Build("AddSlotButton").textCost->text, std::to_string(slotPrice));
  EXPECT_TRUE(l.Build("AddSlotButton").costIcon->ActiveSelf()) << "a price shows its coin";
  ASSERT_TRUE(Click(l, "AddSlotButton"));
  EXPECT_FLOAT_EQ(l.state().money, afterSlot);
  EXPECT_EQ(l.state().slots, (std::vector<int>{0, 1}));

  // Labels and costs are refreshed by a frame, so the test ticks before reading them.
  l.Tick();
  EXPECT_EQ(l.Build("AddHeroButton").textCost->text, "5") << "5 x one hero on the vessel";
  ASSERT_TRUE(Click(l, "AddHeroButton"));
  EXPECT_FLOAT_EQ(l.state().money, afterSlot - 5);
  EXPECT_EQ(l.events.Count("buy_unit"), 1);
  EXPECT_EQ(l.events.params.back(), (AnalyticsParams{{"unit_level", 0}}));
  l.Tick();
  EXPECT_EQ(TargetManager::players.size(), 2u);
  // The price follows the number of heroes: 5 x 2 = 10.
  EXPECT_EQ(l.Build("AddHeroButton").cost, 10);
  EXPECT_FALSE(l.game().IsAvailableUpdate(ButtonControlType::addHero)) << "no free slot";
  // Click returning true means the tap reached the button, not that anything was bought; the
  // unchanged balance shows the refusal.
  ASSERT_TRUE(Click(l, "AddHeroButton"));
  EXPECT_FLOAT_EQ(l.state().money, afterSlot - 5) << "a tap on an unavailable purchase pays nothing";

  EXPECT_EQ(l.Build("MergeButton").textCost->text, std::to_string(l.game().mergeCost[0]));
  ASSERT_TRUE(Click(l, "MergeButton"));
  EXPECT_FLOAT_EQ(l.state().money, afterSlot - 5 - static_cast<float>(l.game().mergeCost[0]));
  EXPECT_EQ(l.events.Count("merge"), 1);
  // Merging is blocked while the two heroes join, so the result is read only after 0.6 seconds of
  // game time.
  EXPECT_TRUE(l.game().IsBlockMerge);
  l.Seconds(0.6f);
  EXPECT_FALSE(l.game().IsBlockMerge);
  ASSERT_EQ(l.state().units.size(), 1u);
  EXPECT_EQ(l.state().units[0]->level, 1);
  EXPECT_EQ(l.state().units[0]->slot, 0) << "the merged hero stands on the first hero's slot";

  // Two slots are open, and three more make the full five. The 1000 coins from the start have to
  // cover these prices as well.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(l, "AddSlotButton"));
  l.Tick();
  EXPECT_EQ(PlaceManager::instance->GetUnlockPlace(), 5);
  EXPECT_EQ(l.Build("AddSlotButton").textCost->text, "FULL");
  EXPECT_FALSE(l.Build("AddSlotButton").costIcon->ActiveSelf()) << "FULL is no price: no coin beside it";
  EXPECT_EQ(l.Build("AddSlotButton").textCost->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x, 0.f)
      << "and centred";
  float before = l.state().money;
  ASSERT_TRUE(Click(l, "AddSlotButton"));
  EXPECT_FLOAT_EQ(l.state().money, before);
}

// The price check and the placing read one line-up: a hero that stands on the record's last free slot
// but has not had its first frame yet still takes the slot. Two taps in one frame (a script's queued
// clicks, two fingers) with one free slot buy one hero; the second places nothing and pays nothing.
TEST(BuildButtons, TwoHeroTapsInOneFrameWithOneFreeSlotPayOnce) {
  Level l;
  PlaceManager::instance->AddSlot();
  l.state().money = 1000;
  l.Tick();
  Button* hero = Widgets::FindClickable("AddHeroButton");
  ASSERT_TRUE(hero);
  EventSystem::current->QueueClick(hero);
  EventSystem::current->QueueClick(hero);
  l.Tick();
  EXPECT_FLOAT_EQ(l.state().money, 995) << "5 for the second hero, nothing for a third that has no slot";
  EXPECT_EQ(l.events.Count("buy_unit"), 1);
  EXPECT_EQ(l.state().units.size(), 2u);
  EXPECT_EQ(PlaceManager::instance->players.size(), 2u);
}

// A hero goes to the first open slot that no hero of the record stands on: a hole left in the line-up
// is filled before the slots past it, and a locked slot is never one.
TEST(BuildButtons, AHeroFillsTheFirstOpenSlotNoHeroStandsOn) {
  Level l;
  PlaceManager& places = *PlaceManager::instance;
  places.AddSlot();
  places.AddSlot();
  places.AddPlayer(0);
  places.AddPlayer(0);
  EXPECT_EQ(places.FreeSlot(), -1) << "slots 0 to 2 all hold a hero";
  places.ClearSlot(1, false);
  EXPECT_EQ(places.FreeSlot(), 1) << "the hole, not a slot past it";
  places.AddSlot();
  EXPECT_EQ(places.FreeSlot(), 1);
  places.ClearSlot(1, true);
  EXPECT_EQ(places.FreeSlot(), 3) << "slot 1 locked again; slot 3 is open and empty";
}

TEST(BuildButtons, LookInactiveWhenShortOfCoinsAndIgnoreTapsWithoutAGame) {
  Level l;
  const float price = static_cast<float>(l.game().slotsCost[1]);
  l.state().money = price - 0.5f;  // just short of the second slot
  l.Tick();
  ButtonControl& slot = l.Build("AddSlotButton");
  EXPECT_EQ(slot.sr->sprite, slot.normal_off);
  EXPECT_EQ(slot.gameObject()->LocalScale(), (Vector3{0.95f, 0.95f, 1}));
  ASSERT_TRUE(Click(l, "AddSlotButton"));
  EXPECT_FLOAT_EQ(l.state().money, price - 0.5f);

  l.state().money = price;
  l.Tick();
  EXPECT_EQ(slot.sr->sprite, slot.normal_on);
  Vector3 s = slot.gameObject()->LocalScale();
  EXPECT_NEAR(s.x, 1 + 0.05f * std::sin(5 * Time::GameTime()), 1e-5);
  EXPECT_EQ(s.z, 0.f);

  l.game().Lose();  // no game runs any more
  l.state().money = 100;
  l.Tick();
  // Under the fail popup a tap buys nothing, so no button looks buyable or shows a price, although
  // the coins would pay one and the lost heroes make a hero's price 0.
  for (const char* name : {"AddHeroButton", "MergeButton", "AddSlotButton"}) {
    SCOPED_TRACE(name);
    ButtonControl& button = l.Build(name);
    EXPECT_FALSE(button.IsPossible());
    EXPECT_EQ(button.sr->sprite, button.normal_off);
    EXPECT_FALSE(button.textCost->gameObject()->ActiveSelf());
    EXPECT_FALSE(button.costIcon->ActiveSelf());
  }
  EXPECT_FALSE(Click(l, "AddHeroButton")) << "the fail popup covers the build panel";
  l.Build("AddSlotButton").OnClick();  // a tap that reached it all the same
  l.Build("AddHeroButton").OnClick();
  EXPECT_FLOAT_EQ(l.state().money, 100);
  EXPECT_EQ(l.events.Count("buy_unit"), 0);
}

// A cost of exactly 1000 is the mark for a sold-out button, not a threshold: 999 and 1001 are
// shown as ordinary prices.
TEST(BuildButtons, TheCostLabelReadsFullAtExactly1000) {
  for (auto [cost, label] : {std::pair{1000, "FULL"}, {999, "999"}, {1001, "1001"}, {0, "0"}})
    EXPECT_EQ(ButtonControl::CostText(cost), label);
}

TEST(UpgradeButtons, ShowTheNextPriceBuyAndCloseTheirPanel) {
  Level l;
  UiScript& ui = *UiScript::instance;
  // The first level's price of each upgrade, from the table in the content.
  auto firstPrice = [&](UpgradeType type) {
    for (const Upgrade& row : l.game().upgrades)
      if (row.type == type) return row.items.at(1).cost;
    ADD_FAILURE() << "no row for an upgrade";
    return 0;
  };
  const int unitPrice = firstPrice(UpgradeType::addStartUnit), lootPrice = firstPrice(UpgradeType::addMoney);
  ASSERT_LT(unitPrice, lootPrice) << "the case needs diamonds for one and not the other";
  l.state().diamond = unitPrice;  // exactly the first level of addStartUnit
  ui.ShowStartStuff();
  ui.SettPause(true);
  l.Tick();
  ASSERT_TRUE(ui.StartStuff->ActiveSelf());
  auto* unit = ui.StartStuff->Find("StartUnitButton")->GetComponent<ButtonUpgradeHero>();
  auto* loot = ui.StartStuff->Find("CoinLootButton")->GetComponent<ButtonUpgradeHero>();
  EXPECT_EQ(unit->textCost->text, std::to_string(unitPrice));
  EXPECT_EQ(unit->textValue->text, "+1 UNIT");
  EXPECT_EQ(unit->bg->sprite, unit->bg_on);
  EXPECT_EQ(unit->textWhen->text, "FROM THE NEXT RUN")
      << "the offer opens as a run starts: an extra starting hero comes with the one after it";
  EXPECT_EQ(loot->textValue->text, "+10% COIN LOOT");
  EXPECT_EQ(loot->textWhen->text, "") << "more loot counts at once";
  EXPECT_EQ(loot->bg->sprite, loot->bg_off) << lootPrice << " diamonds needed";
  EXPECT_EQ(loot->icon->color, loot->icon_off);

  ASSERT_TRUE(Click(l, "CoinLootButton"));
  EXPECT_EQ(l.game().GetUpgradeLevel(UpgradeType::addMoney), 0) << "unaffordable: nothing bought";
  ASSERT_TRUE(Click(l, "StartUnitButton"));
  EXPECT_EQ(l.game().GetUpgradeLevel(UpgradeType::addStartUnit), 1);
  EXPECT_EQ(l.state().diamond, 0);
  EXPECT_FALSE(ui.StartStuff->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.f) << "closing the offer ends the pause";

  // Bought to its last level: on the next frame it says MAX, with no price and no diamond.
  auto* slot = ui.StartStuff->Find("OpenSlotButton")->GetComponent<ButtonUpgradeHero>();
  slot->isImprove = true;
  l.state().diamond = 1000;
  ui.StartStuff->SetActive(true);
  ui.ShowImprove();
  while (!l.game().IsUpgradeMaxHero(UpgradeType::addOpenSlot)) l.game().BuyUpgradeHero(UpgradeType::addOpenSlot);
  l.Tick();
  EXPECT_EQ(slot->textCost->text, "");
  EXPECT_EQ(slot->textValue->text, "MAX");
  EXPECT_EQ(slot->textWhen->text, "");
  EXPECT_FALSE(slot->costIcon->ActiveSelf());
  EXPECT_EQ(slot->bg->sprite, slot->bg_off);

  // On the card panel its own upgrade button closes that panel instead.
  ui.StartStuff->SetActive(false);
  ASSERT_TRUE(Click(l, "ImproveStartUnit"));
  EXPECT_EQ(l.game().GetUpgradeLevel(UpgradeType::addStartUnit), 2);
  EXPECT_FALSE(ui.Improvements->ActiveSelf());
}

}  // namespace
}  // namespace kg
