// The heads-up widgets and the card panel as a player meets them: the counters' widths, the kill meter
// that opens the cards on kill N + 1, the cards' value lines and a picked card, the wave bonus's pieces,
// the wave's progress bar under the wave number, the floating numbers of many hits on one spot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameHost.h"
#include "UiDriver.h"
#include "app/GameDump.h"
#include "battle/Enemy.h"
#include "battle/EnemyGroup.h"
#include "battle/EnemyManager.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/data/NumberFormat.h"
#include "progress/GameManager.h"
#include "ui/CurrencyInformers.h"
#include "ui/FlyText.h"
#include "ui/GameProgress.h"
#include "ui/Improvements.h"
#include "ui/UiScript.h"
#include "ui/UserInformer.h"
#include "ui/WaveBanner.h"
#include "ui/WorldMarks.h"

namespace kg {
namespace {

using test::Click;
using test::GameHost;
using test::Showing;

struct Level : GameHost {
  Level() {
    Boot();
    Tick(2);
  }
};

TEST(Counters, BackgroundWidthFollowsTheNumberOfCharacters) {
  const float widths[] = {78, 98, 112, 131, 150, 167, 184, 202, 220, 237, 78, 78};
  for (size_t n = 1; n <= 12; ++n) EXPECT_EQ(CounterWidth(n), widths[n - 1]) << n << " characters";

  Level l;
  auto* coins = FindObjectsOfType<CoinInformer>().at(0);
  DataBase::PlayerState().money = 999.7f;
  GameManager::instance->AddMoney(0);
  EXPECT_EQ(coins->txt->text, "999") << "rounded down";
  EXPECT_EQ(coins->bg->sizeDelta.x, coins->iconClearance + 112) << "the table's width beside the icon";
  EXPECT_EQ(coins->icon->gameObject()->LocalScale(), coins->saveiconScale * 1.5f) << "the icon punches";
  GameManager::instance->AddMoney(0.3f);
  EXPECT_EQ(coins->txt->text, "1000");
  EXPECT_EQ(coins->bg->sizeDelta.x, coins->iconClearance + 131);
  auto* diamonds = FindObjectsOfType<DiamondInformer>().at(0);
  GameManager::instance->AddDiamond(12345);
  EXPECT_EQ(diamonds->txt->text, "12345");
  EXPECT_EQ(diamonds->bg->sizeDelta.x, diamonds->iconClearance + 150);
}

// A loss takes the run's coins: the counter shows the record's amount on the frame of the loss, not
// the lost run's until the next scene.
TEST(Counters, ShowTheWoundBackRecordAtOnceAfterALoss) {
  Level l;
  GameManager::instance->AddMoney(40);
  auto* coins = FindObjectsOfType<CoinInformer>().at(0);
  auto* diamonds = FindObjectsOfType<DiamondInformer>().at(0);
  ASSERT_EQ(coins->txt->text, "40");
  GameManager::instance->Lose();
  EXPECT_EQ(DataBase::PlayerState().money, 0.f);
  EXPECT_EQ(coins->txt->text, "0");
  EXPECT_EQ(diamonds->txt->text, std::to_string(DataBase::PlayerState().diamond));
}

// Read off the screen as the runner's `dump ui` gives it: every digit, or the compact form where they
// cannot fit, inside the counter and clear of its icon, also while the coin icon is swollen.
TEST(Counters, ShowEveryAmountTheRecordCanHoldClearOfTheirIcons) {
  struct Case {
    float money;
    int diamonds;
    const char* coinText;
    const char* diamondText;
  } cases[] = {
      {0, 0, "0", "0"},
      {99, 9, "99", "9"},
      {123456, 98765, "123456", "98765"},
      {123456789.f, 98765, "123456792", "98765"},  // what the 32-bit record holds of 123,456,789
      {3.4028235e38f, 2147483647, "3.4e38", "2147483647"},
  };
  Level l;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coinText);
    DataBase::PlayerState().money = c.money;
    DataBase::PlayerState().diamond = c.diamonds;
    GameManager::OnCoinsChanged.Invoke();  // the coin icon swells
    GameManager::OnDiamondChanged.Invoke();
    for (bool swollen : {true, false}) {
      SCOPED_TRACE(swollen ? "icon swollen" : "icon at rest");
      for (const char* counter : {"CoinInformer", "DiamondInformer"}) {
        json::Json text = test::UiWidget(std::string(counter) + "/Background/Count");
        json::Json icon = test::UiWidget(std::string(counter) + "/Icon");
        ASSERT_FALSE(text.is_null() || icon.is_null()) << counter;
        EXPECT_EQ(text["text"], std::string(counter)[0] == 'C' ? c.coinText : c.diamondText);
        EXPECT_TRUE(text["fits"]) << text.dump();
        EXPECT_FALSE(test::Overlap(test::RectOf(text["textRect"]), test::RectOf(icon["rect"])))
            << text.dump() << " over " << icon.dump();
      }
      l.Seconds(0.3f);
    }
  }
}

TEST(KillMeter, OpensTheCardsOnTheKillAfterTheGoalAndAPickedCardClosesThem) {
  Level l;
  GameManager::instance->ImprovementsList = {5, 8};
  UserInformer& meter = *UserInformer::instance;
  UiScript& ui = *UiScript::instance;
  for (int kill = 1; kill <= 5; ++kill) {
    meter.AddCountDie();
    EXPECT_FLOAT_EQ(meter.progress_txt->fillAmount, kill / 5.f);
    EXPECT_FALSE(Showing(ui.Improvements.Get())) << "kill " << kill;
  }
  meter.AddCountDie();
  EXPECT_TRUE(Showing(ui.Improvements.Get()));
  EXPECT_EQ(meter.progress_txt->fillAmount, 0);
  EXPECT_EQ(DataBase::PlayerState().Improvements, 1);
  EXPECT_EQ(meter.Goal(), 8);

  l.Tick();
  EXPECT_FALSE(Widgets::FindClickable("Card1")) << "the cards drop in one after another";
  l.Seconds(0.5f);
  for (const char* name : {"Card0", "Card1", "Card2"}) ASSERT_TRUE(Widgets::FindClickable(name)) << name;
  const CardInfo* picked = Widgets::FindClickable("Card0")->gameObject()->GetComponent<ButtonBonus>()->info;
  ASSERT_TRUE(Click(l, "Card0"));
  EXPECT_TRUE(l.Logged("Apply bonus = " + std::string(json::NameOf(picked->type))));
  EXPECT_FALSE(Showing(ui.Improvements.Get()));

  ui.ShowImprove();
  ui.HideImprove();
  ui.ShowImprove();
  l.Tick();
  EXPECT_EQ(ui.Improvements->Find("Cards")->ChildCount(), 3) << "a new opening replaces the old cards";
}

// The kill that fills the meter in the frame the run is lost, before the loss (a bullet) or after it (the
// explosion that kills the last hero), opens no card panel over the loss and counts nothing toward
// the next run, whose first card is the first goal's.
TEST(KillMeter, AKillInTheFrameOfALossOpensNoCardsAndCarriesIntoNoRun) {
  for (bool killFirst : {false, true}) {
    SCOPED_TRACE(killFirst ? "the meter's kill, then the loss" : "the loss, then the meter's kill");
    Level l;
    UserInformer& meter = *UserInformer::instance;
    const int firstGoal = GameManager::instance->ImprovementsList.at(0);
    meter.counter_die = static_cast<float>(meter.Goal());  // the next kill opens the cards
    Enemy* enemy = nullptr;
    for (int i = 0; i < 600 && !enemy; ++i, l.Tick())
      for (const Ref<ITarget>& t : TargetManager::enemies)
        if (auto* e = dynamic_cast<Enemy*>(t.Get())) enemy = e;
    ASSERT_TRUE(enemy) << "the first wave walks in";
    if (killFirst) {  // within one step of the frame: what the frame then draws is checked
      enemy->Damage(enemy->GetHealth() + 1, false);  // shot dead, then the last hero falls
      GameManager::instance->Lose();
    } else {
      for (auto& hero : PlaceManager::instance->players) hero->health = 0.001f;
      enemy->dist_to_die = 1e6f;  // it blows up among the heroes on its next step
      enemy->rangeExplosion = 1e6f;
      l.Tick();
    }
    ASSERT_FALSE(GameManager::instance->IsGame()) << "the run is lost";
    EXPECT_FALSE(Showing(UiScript::instance->Improvements.Get())) << "no card panel under the loss";
    EXPECT_EQ(DataBase::PlayerState().Improvements, 0) << "no card choice carried into the next run";
    l.Seconds(1.5f);
    ASSERT_TRUE(Click(l, "button"));  // TRY AGAIN
    for (int i = 0; i < 120 && UserInformer::instance.Get() == &meter; ++i) l.Tick();
    ASSERT_NE(UserInformer::instance.Get(), &meter) << "the scene is loaded again for the next run";
    l.Tick(2);
    EXPECT_EQ(UserInformer::instance->Goal(), firstGoal);
    EXPECT_EQ(UserInformer::instance->counter_die, 0.f);
    EXPECT_TRUE(l.Errors().empty());
  }
}

TEST(Cards, ValueLinesByKind) {
  struct Case {
    CardInfo card;
    const char* line;
  };
  const Case cases[] = {
      {{CardType::damage, 12.6f}, "+13%"},
      {{CardType::damage, 0}, ""},
      {{CardType::freeCell, 0}, ""},
      {{CardType::addHero, 0, 0, "", "", 2}, "3 LEVEL"},
      {{CardType::bonusIncome, 50, 12}, "+50%/30s"},
      {{CardType::bonusShield, 99, 10}, "10 SEC"},
      {{CardType::money, 50}, "50 COINS"},
      {{CardType::distanceAttack, 15}, "+15%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonBonus::ValueLine(c.card), c.line) << json::NameOf(c.card.type);
}

// Pieces a bonus is sent in, by size, as the banner sends them.
std::map<float, int> Pieces(float coins) {
  std::map<float, int> out;
  while (coins > 0) {
    float v = WaveBanner::PieceSize(coins);
    coins -= v;
    out[v] += 1;
  }
  return out;
}

TEST(WaveProgress, TheBarUnderTheWaveNumberFillsAsTheWaveIsBeaten) {
  Level l;
  GameObject* bar = UiScript::instance->ProgressBar.Get();
  auto fill = [bar] { return bar->GetComponent<ProgressBar>()->slider->value; };
  EXPECT_EQ(fill(), 0.f) << "a wave coming in";
  GameObject* group = nullptr;
  for (GameObject* child : EnemyManager::instance->gameObject()->Children())
    if (child->GetComponent<EnemyGroup>()) group = child;
  ASSERT_TRUE(group);
  const int all = group->ChildCount();
  ASSERT_GE(all, 2);
  for (int i = 0; i < all / 2; ++i) Destroy(group->GetChild(i));
  l.Tick(2);
  EXPECT_FLOAT_EQ(fill(), static_cast<float>(all / 2) / static_cast<float>(all));
  while (group->ChildCount() > 0) {
    Destroy(group->GetChild(0));
    l.Tick();
  }
  l.Tick(2);
  EXPECT_EQ(fill(), 1.f) << "beaten; it stays full until the next wave comes";
  l.Seconds(EnemyManager::instance->timeNextGroup + 0.5f);
  EXPECT_EQ(fill(), 0.f) << "the next wave";
}

TEST(WaveBonus, IsSentInPiecesTheLastOfThemAFraction) {
  EXPECT_EQ(Pieces(1000), (std::map<float, int>{{1, 10}, {10, 9}, {100, 9}})) << "strictly greater than 1000";
  EXPECT_EQ(Pieces(0.4f), (std::map<float, int>{{0.4f, 1}}));
  auto odd = Pieces(345.6f);
  EXPECT_EQ(odd[100], 3);
  EXPECT_EQ(odd[10], 4);
  EXPECT_EQ(odd[1], 5);
  EXPECT_EQ(odd.size(), 4u) << "and one piece of about 0.6";
}

TEST(WaveBonus, StaysFiniteAtAnyWaveAndUnchangedBelow900) {
  Level l;
  PlayerState& s = DataBase::PlayerState();
  auto* banner = UiScript::instance->waveBanner->GetComponent<WaveBanner>();
  // At the controller's default growth of 1.1 a wave the bonus passes the largest float at wave 916.
  GameManager& game = *GameManager::instance;
  game.FactorBonusWaveCoins = 1.1f;
  for (int wave : {899, 915, 916, 5000, 1'000'000}) {
    s.indexGroup = wave;
    UiScript::instance->ShowWaveBanner();
    EXPECT_TRUE(std::isfinite(banner->coins)) << wave;
    if (wave == 899) {
      EXPECT_EQ(banner->coins, game.BonusWaveCoins * std::pow(1.1f, 898.f));
    }
    EXPECT_EQ(banner->bonus->text.find("inf"), std::string::npos) << banner->bonus->text;
    UiScript::instance->waveBanner->SetActive(false);
  }
  s.money = std::numeric_limits<float>::max();
  GameManager::instance->AddMoney(1e38f);
  l.Tick();
  EXPECT_TRUE(std::isfinite(s.money));
  auto* counter = FindObjectsOfType<CoinInformer>().at(0);
  EXPECT_EQ(counter->txt->text, "3.4e38") << "the largest amount in its compact form, not a wrapped integer";
}

TEST(WaveBonus, TheBannerPaysItsBonusThroughTheIncomeFactorAlsoWhilePaused) {
  Level l;
  PlayerState& s = DataBase::PlayerState();
  s.indexGroup = 3;
  s.Income = 2;
  float before = s.money;
  UiScript::instance->SettPause(true);
  UiScript::instance->ShowWaveBanner();
  auto* banner = UiScript::instance->waveBanner->GetComponent<WaveBanner>();
  EXPECT_EQ(banner->title->text, "WAVE 4");
  const GameManager& game = *GameManager::instance;
  float bonus = game.BonusWaveCoins * std::pow(game.FactorBonusWaveCoins, 2.f);
  EXPECT_EQ(banner->bonus->text, "bonus " + NumberFormat::N1(bonus));
  l.Seconds(2);
  EXPECT_NEAR(s.money - before, 2 * bonus, 1e-4);
}

// The banner names the wave that comes: after the last ordinary wave before a bonus wave, the bonus wave.
TEST(WaveBonus, TheBannerNamesTheWaveThatComes) {
  Level l;
  DataBase::PlayerState().indexGroup = 5;
  EnemyManager& waves = *EnemyManager::instance;
  const int bonusAfter = GameManager::instance->BonusWave;
  struct Case {
    int spawnedSinceBonus;
    const char* title;
  };
  for (const Case& c : {Case{bonusAfter - 1, "WAVE 6"}, Case{bonusAfter, "BONUS WAVE"}, Case{0, "WAVE 6"}}) {
    waves.curWaveIndex = c.spawnedSinceBonus;
    UiScript::instance->ShowWaveBanner();
    EXPECT_EQ(UiScript::instance->waveBanner->GetComponent<WaveBanner>()->title->text, c.title)
        << c.spawnedSinceBonus << " ordinary waves since the last bonus wave";
    UiScript::instance->waveBanner->SetActive(false);
  }
}

// Where a new number goes, beside numbers 100 wide and 50 high: right above the numbers in its way,
// up to a stack of four; over a taller stack, back on its spot.
TEST(FlyTexts, ANewNumberStacksAboveTheNumbersInItsWay) {
  const Vector2 spot{500, 800}, size{100, 50};
  using Box = FlyText::Box;
  struct Case {
    const char* what;
    std::vector<Box> live;
    float wantY;
  };
  const Case cases[] = {
      {"nothing up", {}, 800},
      {"a number far to the side", {{{700, 800}, size}}, 800},
      {"a number just touching the spot from above", {{{500, 750}, size}}, 800},
      {"one on the spot", {{spot, size}}, 750},
      {"one risen a little", {{{500, 790}, size}}, 740},
      {"a narrow one beside the spot, inside the new one's half width", {{{560, 800}, {30, 50}}}, 750},
      {"a stack of three risen a little, listed top first",
       {{{500, 690}, size}, {{500, 740}, size}, {{500, 790}, size}},
       640},
      {"a stack of four: back on the spot",
       {{{500, 790}, size}, {{500, 740}, size}, {{500, 690}, size}, {{500, 640}, size}},
       800},
  };
  for (const Case& c : cases) {
    Vector2 got = FlyText::Spread(spot, size, c.live);
    EXPECT_EQ(got.x, spot.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.wantY) << c.what;
  }
}

// Hits landing on one spot in a burst show every number clear of the others, read off the screen as
// `dump ui` gives it.
TEST(FlyTexts, ABurstOfHitsOnOneSpotStaysReadable) {
  Level l;
  const Vector3 enemy{0, 0, 30};
  for (int frame = 0; frame < 2; ++frame) {
    for (int hit = 0; hit < 2; ++hit) GameEvents::OnHit.Invoke(enemy, 12.5f, HitOn::enemy);
    l.Tick();
  }
  std::vector<Rect> numbers;
  const json::Json ui = json::Json::parse(DescribeUi());
  for (const json::Json& w : ui["widgets"]) {
    std::string path = w["path"];
    if (path.find("FlyText/Text") != std::string::npos && w.contains("textRect"))
      numbers.push_back(test::RectOf(w["textRect"]));
  }
  ASSERT_EQ(numbers.size(), 4u);
  for (size_t i = 0; i < numbers.size(); ++i)
    for (size_t j = i + 1; j < numbers.size(); ++j)
      EXPECT_FALSE(test::Overlap(numbers[i], numbers[j])) << "numbers " << i << " and " << j;
}

// A number that is gone lends its object to the next one, which shows as a fresh number: a title's
// larger text, wider box and hidden icon do not carry over, nor does the last number's text or place.
TEST(FlyTexts, AGoneNumberIsShownAgainAsAFreshOne) {
  Level l;
  UiScript& ui = *UiScript::instance;
  auto shown = [&](const std::string& text) {
    for (FlyText* t : ui.FlyTextContainer->GetComponentsInChildren<FlyText>())
      if (t->text->text == text) return t;
    return static_cast<FlyText*>(nullptr);
  };
  ui.AddFlyText({0, 0, 30}, "7", Color::Red(), 0);
  l.Tick();
  FlyText* number = shown("7");
  ASSERT_TRUE(number);
  const float size = number->text->fontSize, width = number->rect->sizeDelta.x;
  l.Seconds(0.7f);
  ASSERT_FALSE(shown("7")) << "gone after 0.6 s";
  ui.AddFlyTitle({0, 0, 30}, "LEVEL 2", Color::White());
  EXPECT_EQ(shown("LEVEL 2"), number) << "the gone number's object shows the title";
  l.Seconds(1.2f);
  // The battle's own numbers may have left other spares before it: take them all.
  const size_t made = ui.FlyTextContainer->GetComponentsInChildren<FlyText>(true).size();
  for (size_t i = 0; i < made && number->IsSpare(); ++i) ui.AddFlyText({4, 0, 20}, "12", Color::Red(), 0);
  ASSERT_FALSE(number->IsSpare());
  EXPECT_EQ(number->text->text, "12");
  EXPECT_EQ(number->text->fontSize, size);
  EXPECT_EQ(number->rect->sizeDelta.x, width);
  EXPECT_TRUE(number->icon->gameObject()->ActiveSelf());
  EXPECT_EQ(number->time, FlyText::kSeconds);
  GameObject* last = ui.FlyTextContainer->GetChild(ui.FlyTextContainer->ChildCount() - 1);
  EXPECT_TRUE(last->ActiveSelf() && last->GetComponent<FlyText>()->text->text == "12")
      << "the newest number is drawn last, over the others";
}

// Floating numbers, level badges and pickups' flights are there for the eye alone: where nothing
// watches the interface (headless play without a script) none is made; a watched one shows them.
TEST(WorldMarks, OnlyAWatchedInterfaceShowsWhatIsForTheEyeAlone) {
  for (bool watched : {true, false}) {
    GameHost l({}, watched);
    l.Boot();
    l.Tick(2);
    UiScript& ui = *UiScript::instance;
    GameEvents::OnHit.Invoke({0, 0, 30}, 12.5f, HitOn::enemy);
    GameEvents::OnEnemyKilled.Invoke({0, 0, 30}, 3);
    GameEvents::OnCollecting.Invoke({0, 0, 30}, true);
    ui.AddFlyTitle({0, 0, 30}, "LEVEL 2", Color::White());
    l.Tick();
    const size_t numbers = ui.FlyTextContainer->GetComponentsInChildren<FlyText>(true).size();
    size_t badges = 0, flights = 0;
    for (GameObject* mark : FindObjectsOfType<WorldMarks>().at(0)->layer->Children()) {
      badges += mark->Name() == "LevelBadge";
      flights += mark->Name() == "Coin";
    }
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    if (watched) {
      EXPECT_GE(numbers, 3u);
      EXPECT_GE(badges, 1u) << "the first hero's";
      EXPECT_EQ(flights, 1u);
    } else {
      EXPECT_EQ(numbers + badges + flights, 0u);
    }
  }
}

}  // namespace
}  // namespace kg
