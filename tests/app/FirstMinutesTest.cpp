// A new player's first minutes as the builder plays them (the bot that buys what it can afford), on
// seeds 1 to 8, measured from what the screen offers: something to buy within seconds of the first
// frame and never a long stretch with nothing to buy; after a loss, something to buy soon and a replay
// that clears a couple of waves; and a first run of a sound length even with every enemy 10 % weaker
// or stronger. Each test prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "TestHost.h"
#include "app/Bot.h"
#include "app/Content.h"
#include "app/Scenes.h"
#include "core/GameEvents.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"

namespace kg {
namespace {

constexpr int kSeeds = 8;

// The shipped content with every enemy kind's health times `factor`.
Content WithEnemyHealth(float factor) {
  Content::Texts texts;
  for (const char* file : Content::kFiles) {
    std::ifstream in(Content::DefaultFolder() / file);
    std::stringstream text;
    text << in.rdbuf();
    texts[file] = text.str();
  }
  json::Json battle = json::Json::parse(texts["battle.json"]);
  json::Json& enemies = battle["enemies"];
  for (size_t i = 0; i < enemies.size(); ++i) enemies[i]["health"] = enemies[i]["health"].get<float>() * factor;
  texts["battle.json"] = battle.dump();
  return Content::FromTexts(texts);
}

// One run of the game: from its first frame of play to its loss.
struct RunFigures {
  double start = 0;
  double offer = -1;  // seconds from the start to the first moment a build button could be used
  int waves = 0;      // ordinary waves started
  bool lost = false;
};

// What a builder's game of `seconds` did, watched frame by frame.
struct Game {
  double firstPurchase = -1;                     // seconds from the first frame
  std::vector<std::pair<double, double>> waits;  // stretches of play with no build button usable
  std::vector<RunFigures> runs;
};

Game PlayBuilder(const Content& content, int seed, double seconds, bool firstRunOnly) {
  test::TestHost host;
  host.engine().random().Seed(static_cast<uint64_t>(seed));
  RegisterScenes(host.engine(), content);
  host.engine().Boot(kLoadingScene);
  Game game;
  Object listener;
  const double& now = host.engine().clock().unscaledTime;
  GameEvents::OnPurchase.AddListener(&listener, [&](ButtonControlType) {
    if (game.firstPurchase < 0) game.firstPurchase = now;
  });
  GameEvents::OnWaveStarted.AddListener(&listener, [&](int, bool isBonus) {
    if (!isBonus && !game.runs.empty()) ++game.runs.back().waves;
  });
  GameEvents::OnLoss.AddListener(&listener, [&] {
    if (!game.runs.empty()) game.runs.back().lost = true;
  });
  Bot bot;
  bool playing = false;
  double waitStart = -1;                    // the stretch with nothing to buy open now, -1 when none is
  std::vector<Ref<ButtonControl>> buttons;  // the level's build buttons, found again after a load
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    bot.BeforeTick();
    host.Tick();
    GameManager* controller = GameManager::instance.Get();
    bool running = controller && controller->IsGame();
    if (running && !playing) game.runs.push_back({.start = now});
    playing = running;
    if (firstRunOnly && game.runs.size() > 1) break;
    if (buttons.empty() || !buttons[0]) {
      buttons.clear();
      for (ButtonControl* b : FindObjectsOfType<ButtonControl>()) buttons.emplace_back(b);
    }
    bool usable = std::any_of(buttons.begin(), buttons.end(), [](auto& b) { return b && b->IsPossible(); });
    if (running && usable && game.runs.back().offer < 0) game.runs.back().offer = now - game.runs.back().start;
    bool waiting = running && Time::TimeScale() > 0 && !usable;
    if (waiting && waitStart < 0) waitStart = now;
    if (!waiting && waitStart >= 0) game.waits.emplace_back(waitStart, now - waitStart), waitStart = -1;
  }
  if (waitStart >= 0) game.waits.emplace_back(waitStart, now - waitStart);
  host.AllowErrors();
  EXPECT_TRUE(host.Errors().empty()) << "seed " << seed << ": " << host.Errors().front();
  return game;
}

const std::vector<Game>& Builders() {
  static const std::vector<Game> games = [] {
    const Content content = Content::Load(Content::DefaultFolder());
    std::vector<Game> out;
    for (int seed = 1; seed <= kSeeds; ++seed) out.push_back(PlayBuilder(content, seed, 600, false));
    return out;
  }();
  return games;
}

template <class T>
std::string List(const std::vector<T>& values) {
  std::ostringstream out;
  for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
  return out.str();
}

TEST(FirstMinutes, SomethingToBuyWithinFiveSecondsAndNeverTwentySecondsWithNothing) {
  std::vector<double> first, longest;
  for (const Game& g : Builders()) {
    first.push_back(g.firstPurchase);
    double most = 0;
    for (auto [start, length] : g.waits)
      if (start < 300) most = std::max(most, std::min(start + length, 300.0) - start);
    longest.push_back(most);
  }
  std::cout << "[ first minutes ] seconds to the first purchase, seeds 1 to " << kSeeds << ": " << List(first)
            << "\n[ first minutes ] longest stretch with nothing to buy in the first 5 minutes: " << List(longest)
            << "\n";
  for (double s : first) {
    EXPECT_GE(s, 0) << "a purchase was made";
    EXPECT_LE(s, 5);
  }
  for (double s : longest) EXPECT_LE(s, 20);
}

TEST(FirstMinutes, AReplayOffersAPurchaseWithinElevenSecondsAndClearsTwoWaves) {
  std::vector<double> offers;
  int replays = 0, clearedTwo = 0;
  for (const Game& g : Builders())
    for (size_t i = 1; i < g.runs.size(); ++i) {
      const RunFigures& r = g.runs[i];
      if (!r.lost && r.waves < 3) continue;  // still being played when the game ended
      ++replays;
      clearedTwo += r.waves - (r.lost ? 1 : 0) >= 2;
      offers.push_back(r.offer);
    }
  ASSERT_GT(replays, 20);
  double slowest = *std::max_element(offers.begin(), offers.end());
  double share = static_cast<double>(clearedTwo) / replays;
  std::cout << "[ first minutes ] " << replays << " replays: the slowest offered a purchase after " << slowest << " s; "
            << share * 100 << " % cleared two waves or more\n";
  // A replay whose first wave is thinned to a couple of walkers waits for them, and for the wave's
  // coin bonus, up to about 10.6 s: most sets of eight seeds from 1 to 32 hold one such replay.
  for (double s : offers) {
    EXPECT_GE(s, 0) << "something to buy in every replay";
    EXPECT_LE(s, 11);
  }
  EXPECT_GE(share, 0.9);
}

TEST(FirstMinutes, TheFirstRunLastsFiveToFifteenWavesWithEveryEnemyTenPercentWeakerOrStronger) {
  for (float factor : {0.9f, 1.1f}) {
    const Content content = WithEnemyHealth(factor);
    std::vector<int> waves;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      Game g = PlayBuilder(content, seed, 900, true);
      ASSERT_FALSE(g.runs.empty());
      waves.push_back(g.runs[0].waves);
    }
    std::cout << "[ first minutes ] first run's waves with every enemy's health x" << factor << ": " << List(waves)
              << "\n";
    for (int w : waves) {
      EXPECT_GE(w, 5) << "x" << factor;
      EXPECT_LE(w, 15) << "x" << factor;
    }
  }
  std::vector<int> waves;
  for (const Game& g : Builders()) waves.push_back(g.runs.at(0).waves);
  std::cout << "[ first minutes ] first run's waves: " << List(waves) << "\n";
  for (int w : waves) {
    EXPECT_GE(w, 6);
    EXPECT_LE(w, 15);
  }
}

}  // namespace
}  // namespace kg
