// Every screen reads right, as `dump ui` describes it: no text is clipped by its rectangle and none
// runs over an icon or another text, with the largest amounts a player is likely to carry.
#include <gtest/gtest.h>

#include "GameHost.h"
#include "UiDriver.h"
#include "core/DataBase.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {
namespace {

using test::Click;
using test::GameHost;
using test::Overlap;
using test::RectOf;

// Walks one rich record through the screens and, at each stop, parses the JSON that DescribeUi
// gives. Visible cuts the widgets down to those not covered, and ExpectReadable then checks that
// each text fits and that its glyphs cross no icon and no other text. The walk has a fixed order:
// each click needs the screen that the step before left open, and the waits give the opening
// animations time to end. Contains counts shared edges as inside, so a panel covers a widget of
// exactly its own size.
bool Contains(const Rect& a, const Rect& b) {
  return a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;
}

// Goes by the prefix of the image name. Panels and backdrops may lie under text, so a new icon is
// checked only if its name has one of these prefixes.
bool IsIcon(const json::Json& w) {
  if (!w.contains("image")) return false;
  std::string image = w["image"];
  return image.starts_with("icon_") || image.starts_with("speed_") || image.starts_with("switch_");
}

// The widgets a player sees: what the last full-screen backdrop and any later panel cover is left out.
std::vector<json::Json> Visible() {
  json::Json ui = json::Json::parse(DescribeUi());
  std::vector<json::Json> all;
  // A widget without an alpha entry counts as opaque.
  for (const json::Json& w : ui["widgets"])
    if (w.value("alpha", 1.0) > 0.01) all.push_back(w);
  // The list is taken to run from back to front. The last image at least as large as the canvas
  // becomes the start and is itself kept; without one, from stays 0 and nothing is dropped.
  size_t from = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    Rect r = RectOf(all[i]["rect"]);
    if (all[i].contains("image") && r.width >= ui["canvas"][0].get<float>() && r.height >= ui["canvas"][1].get<float>())
      from = i;
  }
  std::vector<json::Json> seen;
  for (size_t i = from; i < all.size(); ++i) {
    std::string path = all[i]["path"];
    bool covered = false;
    // Only a later "panel" that holds the whole rectangle covers a widget; a partly hidden one
    // stays in. A panel does not cover its own children, and the added slash keeps "A/Shop" from
    // passing as the parent of "A/ShopItem".
    for (size_t j = i + 1; j < all.size() && !covered; ++j) {
      std::string over = all[j]["path"];
      covered = all[j].value("image", "") == "panel" && !path.starts_with(over + "/") &&
                Contains(RectOf(all[j]["rect"]), RectOf(all[i]["rect"]));
    }
    if (!covered) seen.push_back(all[i]);
  }
  return seen;
}

void ExpectReadable(const std::string& screen) {
  SCOPED_TRACE(screen);
  std::vector<json::Json> seen = Visible();
  for (const json::Json& t : seen) {
    if (!t.contains("text")) continue;
    std::string path = t["path"];
    EXPECT_TRUE(t["fits"]) << "clipped: " << t.dump();
    Rect glyphs = RectOf(t["textRect"]);
    for (const json::Json& o : seen) {
      std::string other = o["path"];
      // A text may lie on its own parents and children, such as a label on its button.
      if (other == path || path.starts_with(other + "/") || other.starts_with(path + "/")) continue;
      if (IsIcon(o)) {
        EXPECT_FALSE(Overlap(glyphs, RectOf(o["rect"]))) << t.dump() << "\nover the icon " << o.dump();
      }
      // Comparing the paths reports each pair of texts once instead of twice.
      if (o.contains("text") && other > path) {
        EXPECT_FALSE(Overlap(glyphs, RectOf(o["textRect"]))) << t.dump() << "\nover the text " << o.dump();
      }
    }
  }
}

TEST(ReadableText, EveryScreenWithARichRecord) {
  GameHost host;
  PlayerState& s = DataBase::PlayerState();
  // Floats of this size are 8 apart, so 123456789 itself cannot be stored. The amounts are set
  // before Boot so that the first screen already shows them.
  s.money = 123456792.f;  // the float nearest 123456789
  s.diamond = 98765;
  host.Boot();
  host.Tick(3);
  UiScript& ui = *UiScript::instance;
  ExpectReadable("the start offer");
  ASSERT_TRUE(Click(host, "NoThanks"));
  host.Seconds(1);
  ExpectReadable("the game");
  ui.ShowImprove();
  host.Seconds(0.6f);
  ExpectReadable("the card panel");
  ui.HideImprove();
  ASSERT_TRUE(Click(host, "PauseButton"));
  host.Seconds(0.4f);
  ExpectReadable("the settings");
  ASSERT_TRUE(Click(host, "ResetButton"));
  host.Seconds(0.4f);
  ExpectReadable("the reset question");
  ASSERT_TRUE(Click(host, "ResetNo"));
  ASSERT_TRUE(Click(host, "SkinsButton"));
  host.Seconds(0.4f);
  ExpectReadable("the shop");
  // Too little for the skin tapped next, which is what brings up the popup.
  s.money = 10;
  ASSERT_TRUE(Click(host, "Skin3"));
  host.Seconds(0.4f);
  ExpectReadable("the not-enough-money popup");
  ASSERT_TRUE(Click(host, "NoManyOk"));
  ASSERT_TRUE(Click(host, "CloseShop"));
  host.Seconds(0.5f);
  ExpectReadable("the menu");
  ui.ShowProgressSkin();
  host.Tick();
  ExpectReadable("the skin progress");
  ASSERT_TRUE(Click(host, "SkinProgressOk"));
  GameManager::instance->Lose();
  // The fail button waits a second and then grows, so a shorter wait would check an unfinished
  // popup.
  host.Seconds(1.5f);
  ExpectReadable("the fail popup");
  EXPECT_TRUE(host.Errors().empty());
}

}  // namespace
}  // namespace kg
