// The pictures the shipped content names: the painter draws each of them (none falls back to a star or
// a plain card), and every bonus-card kind has a picture of its own, so that two cards that do
// different things never look alike.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/Content.h"
#include "platform/data/Json.h"
#include "render/WidgetPainter.h"

namespace kg::render {
namespace {

TEST(Pictures, EveryCardKindHasItsOwnAndThePainterKnowsEveryPictureTheContentNames) {
  Content content = Content::Load(Content::DefaultFolder());
  std::map<CardType, std::string> byKind;
  std::map<std::string, CardType> kindOf;
  for (const CardInfo& card : content.Game().cards) {
    EXPECT_TRUE(KnowsPicture(card.sprite)) << card.text << ": " << card.sprite;
    auto [kind, fresh] = byKind.emplace(card.type, card.sprite);
    EXPECT_EQ(kind->second, card.sprite) << "cards of one kind look alike: " << card.text;
    auto [sprite, unused] = kindOf.emplace(card.sprite, card.type);
    EXPECT_EQ(sprite->second, card.type) << card.sprite << " stands for " << json::NameOf(sprite->second) << " and for "
                                         << json::NameOf(card.type) << " (" << card.text << ")";
  }
  for (const ShopItemInfo& skin : content.Game().shopItems) EXPECT_TRUE(KnowsPicture(skin.sprite)) << skin.sprite;
  const UiTheme& theme = content.Ui();
  for (const std::string* name : {&theme.buildOn, &theme.buildOff, &theme.upgradeOn, &theme.upgradeOff, &theme.button,
                                  &theme.danger, &theme.switchOn, &theme.switchOff, &theme.iconHand})
    EXPECT_TRUE(KnowsPicture(*name)) << *name;
}

}  // namespace
}  // namespace kg::render
