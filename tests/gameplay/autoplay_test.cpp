// The autoplay bot on the real play scene: it wins as a careful player
// (every authored level), fails and gets stunned when it overlooks hazards,
// goes from one attempt to the next through the flow's own controls,
// repeats exactly for a seed, and the binary prints its lines, its summary
// and the statistics. [Gameplay][Autoplay]
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "app/belt_watch.h"
#include "app/flow_screens.h"
#include "common/driver_process.h"
#include "common/temp_folder.h"
#include "engine/prefs.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/full_content.h"
#include "state/GameManager.h"

namespace {

using testing_support::FullGame;

// Plays `attempts` attempts from level index `level` in-process; every frame
// as the run loop does: frame, watch, bot.
// What a run showed: the flow's top screens as they change (nothing showing
// left out) with the game time each came up, and the scenes passed through.
struct Shown {
  std::vector<app::Screen> screens;
  std::vector<double> since;
  std::vector<std::string> scenes;
};

std::vector<app::Attempt> play(unsigned long long seed, int level, int attempts, float slipChance,
                               std::string* error = nullptr, Shown* shown = nullptr) {
  FullGame game(seed);
  if (!game.loadPlayScene()) {
    if (error) *error = game.error;
    return {};
  }
  GameManager::CurrentLevel(level);
  game.engine.loadSceneNow("menu");  // again, so the scene starts on that level
  app::BeltWatch watch(game.engine);
  app::AutoplaySettings s;
  s.seed = seed;
  s.slipChance = slipChance;
  s.attempts = attempts;
  s.print = false;
  app::Autoplay bot(game.engine, watch, s);
  for (long frame = 0; frame < 60L * 150 * attempts && !bot.finished(); ++frame) {
    game.step();
    watch.observe();
    bot.afterFrame();
    if (!shown) continue;
    const app::Screen top = app::topScreen().screen;
    if (top != app::Screen::None && (shown->screens.empty() || shown->screens.back() != top)) {
      shown->screens.push_back(top);
      shown->since.push_back(game.engine.time().time);
    }
    const engine::Scene* scene = game.engine.activeScene();
    if (scene && (shown->scenes.empty() || shown->scenes.back() != scene->name)) shown->scenes.push_back(scene->name);
  }
  return bot.attempts();
}

TEST(AutoplayTest, ACarefulPlayerWinsEveryAuthoredLevel) {
  FullGame probe;
  ASSERT_TRUE(probe.loadPlayScene()) << probe.error;
  const int records = static_cast<int>(GamePlayManager::Instance->_levelmanager->Levels.size());
  ASSERT_GE(records, 40);
  for (int level = 0; level < records; ++level) {
    std::string error;
    const auto attempts = play(100 + static_cast<unsigned long long>(level), level, 1, 0.f, &error);
    ASSERT_EQ(attempts.size(), 1u) << "level index " << level << ": " << error;
    EXPECT_TRUE(attempts[0].won) << attempts[0].line();
    EXPECT_EQ(attempts[0].level, level + 1);
  }
}

TEST(AutoplayTest, APlayerWhoOverlooksEveryHazardIsStunnedAndFails) {
  // Level index 6 streams obstacles and stun hazards early enough to meet both.
  bool stunned = false, failed = false;
  for (unsigned long long seed = 1; seed <= 6 && !(stunned && failed); ++seed) {
    const auto attempts = play(seed, 6, 1, 1.f);
    ASSERT_EQ(attempts.size(), 1u);
    stunned = stunned || attempts[0].stuns > 0;
    if (!attempts[0].won) {
      failed = true;
      EXPECT_EQ(attempts[0].how, "hit an obstacle") << attempts[0].line();
    }
  }
  EXPECT_TRUE(stunned);
  EXPECT_TRUE(failed);
}

// From a fresh store: the terms once, Start, and after a win the completion
// page's next-level control; after a loss "No thanks" and the game over's
// "Retry". Both controls reload through the loading scene into the menu of
// the next attempt.
TEST(AutoplayTest, GoesOnThroughTheFlowsOwnControls) {
  using S = app::Screen;
  const auto firstFive = [](const Shown& s) {
    return std::vector<S>(s.screens.begin(), s.screens.begin() + std::min<std::size_t>(5, s.screens.size()));
  };
  Shown won;
  const auto wins = play(5, 0, 2, 0.f, nullptr, &won);
  ASSERT_EQ(wins.size(), 2u);
  ASSERT_TRUE(wins[0].won) << wins[0].line();
  EXPECT_EQ(wins[1].level, 2);
  // Level 1 completes with the character popup over the completion page.
  EXPECT_EQ(firstFive(won), (std::vector<S>{S::Terms, S::Menu, S::Character, S::Completion, S::Menu}));
  EXPECT_EQ(std::count(won.screens.begin(), won.screens.end(), S::Terms), 1) << "consent is stored once given";
  const std::vector<std::string> reloaded{"menu", "loading", "menu"};
  ASSERT_GE(won.scenes.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(won.scenes.begin(), won.scenes.begin() + 3), reloaded);

  bool sawLoss = false;
  for (unsigned long long seed = 1; seed <= 8 && !sawLoss; ++seed) {
    Shown lost;
    const auto attempts = play(seed, 6, 2, 1.f, nullptr, &lost);
    ASSERT_EQ(attempts.size(), 2u);
    if (attempts[0].won) continue;
    sawLoss = true;
    EXPECT_EQ(attempts[1].level, attempts[0].level) << "a lost level is played again";
    ASSERT_EQ(firstFive(lost), (std::vector<S>{S::Terms, S::Menu, S::ContinueOffer, S::GameOver, S::Menu}));
    EXPECT_LT(lost.since[3] - lost.since[2], 5.0) << "declined, not left to the 7.5 s countdown";
    ASSERT_GE(lost.scenes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lost.scenes.begin(), lost.scenes.begin() + 3), reloaded);
  }
  EXPECT_TRUE(sawLoss);
}

// Slips of timing alone, with every hazard noticed: a finger that always
// lifts late and always comes down early is hit where a careful one is not.
TEST(AutoplayTest, LateReleasesAndEarlyPressesMeetObstaclesACarefulPlayerMisses) {
  const auto losses = [](float timingChance) {
    int lost = 0;
    for (unsigned long long seed = 1; seed <= 6; ++seed) {
      FullGame game(seed);
      EXPECT_TRUE(game.loadPlayScene()) << game.error;
      GameManager::CurrentLevel(30);
      game.engine.loadSceneNow("menu");
      app::BeltWatch watch(game.engine);
      app::AutoplaySettings s;
      s.seed = seed;
      s.reactionSeconds = 0.35f;
      s.slipChance = 0;
      s.lateReleaseChance = s.earlyHoldChance = timingChance;
      s.print = false;
      s.stopAtOutcome = true;
      app::Autoplay bot(game.engine, watch, s);
      for (long frame = 0; frame < 60L * 150 && !bot.finished(); ++frame) {
        game.step();
        watch.observe();
        bot.afterFrame();
      }
      EXPECT_EQ(bot.attempts().size(), 1u);
      for (const app::Attempt& a : bot.attempts()) lost += !a.won && a.how == "hit an obstacle";
    }
    return lost;
  };
  EXPECT_EQ(losses(0.f), 0);
  EXPECT_GE(losses(1.f), 3);
}

TEST(AutoplayTest, ASeedRepeatsExactly) {
  const auto first = play(42, 0, 2, 0.3f);
  const auto second = play(42, 0, 2, 0.3f);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].line(), second[i].line());
  }
}

// The binary: per-attempt lines on stderr, and the statistics line at exit.
TEST(AutoplayTest, TheBinaryPrintsAttemptsAndStatistics) {
  const testing_support::TempFolder tmp("smashbelt-autoplay");
  auto run = [&](const std::string& name) {
    return testing_support::runBinary({"--headless", "--autoplay", "--levels", "2", "--seed", "7", "--stats",
                                       "--content", testing_support::fullPlayContent(), "--prefs",
                                       (tmp / (name + ".db")).string()});
  };
  const auto a = run("a");
  const auto b = run("b");
  ASSERT_EQ(a.status, 0) << a.err;
  auto lines = [](const std::string& err) {
    std::string out;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);)
      if (l.rfind("autoplay: level", 0) == 0) out += l + "\n";
    return out;
  };
  const std::string attemptsA = lines(a.err);
  EXPECT_EQ(std::count(attemptsA.begin(), attemptsA.end(), '\n'), 2) << a.err;
  EXPECT_EQ(attemptsA, lines(b.err)) << "the same seed plays the same game";
  const std::regex stats(
      R"(frames=\d+ wall_s=[0-9.]+ fps=\d+ spawns=(\d+) smashes=(\d+) created=(\d+) peak_active=(\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a.err, m, stats)) << a.err;
  EXPECT_GT(std::stoi(m[1]), 20);
  EXPECT_GT(std::stoi(m[2]), 10);
  EXPECT_GE(std::stoi(m[3]), std::stoi(m[4]));
}

// The shipped game from a fresh store: the first three levels are won, and
// the summary's coins are what the store holds when the run has ended.
TEST(AutoplayTest, FiveAttemptsFromAFreshStoreWinTheFirstLevelsAndCountTheCoins) {
  const testing_support::TempFolder tmp("smashbelt-autoplay5");
  const auto db = tmp / "prefs.db";
  const auto r = testing_support::runBinary({"--headless", "--autoplay", "--levels", "5", "--seed", "11", "--content",
                                             std::string(SMASHBELT_SOURCE_DIR) + "/content", "--prefs", db.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex attempt(R"(autoplay: level (\d+) (won|lost)[^\n]*, ([+-]\d+) coins)");
  long coinsOfAttempts = 0;
  int attempts = 0;
  std::vector<int> levelsWon;
  for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), attempt); it != std::sregex_iterator(); ++it) {
    ++attempts;
    coinsOfAttempts += std::stol((*it)[3]);
    if ((*it)[2] == "won") levelsWon.push_back(std::stoi((*it)[1]));
  }
  EXPECT_EQ(attempts, 5) << r.err;
  ASSERT_GE(levelsWon.size(), 3u) << r.err;
  EXPECT_EQ(std::vector<int>(levelsWon.begin(), levelsWon.begin() + 3), (std::vector<int>{1, 2, 3})) << r.err;

  std::smatch summary;
  ASSERT_TRUE(std::regex_search(
      r.err, summary,
      std::regex(
          R"(autoplay: 5 attempts, (\d+) levels? won, (-?\d+) coins earned \(store "Coins" (-?\d+)\), [0-9.]+ s of game time)")))
      << r.err;
  EXPECT_EQ(std::stoul(summary[1]), levelsWon.size());
  EXPECT_EQ(std::stol(summary[2]), coinsOfAttempts);

  auto store = engine::Prefs::open(db, [](const std::string&) {});
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("Coins"), std::stol(summary[2]));
  EXPECT_EQ(store->getInt("Coins"), std::stol(summary[3]));
  EXPECT_GT(store->getInt("Coins"), 0);
  EXPECT_EQ(store->getInt("CurrentLevel"), static_cast<int>(levelsWon.size()));
  EXPECT_EQ(store->getInt("Terms"), 1) << "the terms were accepted through their control";
  store.reset();
}

// A store at either end of the int range: the bot names the level it plays
// without overflowing, and the run ends (the sanitizer build stops on an overflow).
TEST(AutoplayTest, AStoreAtTheEndsOfTheIntRangeIsPlayedThrough) {
  for (const int stored : {2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(stored);
    const testing_support::TempFolder tmp("smashbelt-autoplay-extreme");
    const auto db = tmp / "prefs.db";
    {
      auto store = engine::Prefs::open(db, [](const std::string&) {});
      ASSERT_TRUE(store);
      for (const char* key : {"CurrentLevel", "Bronze", "Coins", "PowerUp", "CurrentMission", "CurrentMission2",
                              "CurrentMission3", "CoinPot", "Apple", "Terms"})
        store->setInt(key, stored);
    }
    const auto r = testing_support::runBinary({"--headless", "--autoplay", "--levels", "2", "--seed", "3",
                                               "--content", std::string(SMASHBELT_SOURCE_DIR) + "/content",
                                               "--prefs", db.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("autoplay: 2 attempts"), std::string::npos) << r.err;
  }
}

}  // namespace

namespace {

// --stats tells the whole workload: items that went back, how long they
// were out, and the spread of frame times.
TEST(AutoplayTest, StatsReportReleasesLifetimesAndTheFrameTimeSpread) {
  const std::string at = "LevelManager/LevelManager.Levels[*].";
  std::vector<std::string> args = {"--headless", "--autoplay", "--frames", "3000", "--stats", "--content",
                                   std::string(SMASHBELT_SOURCE_DIR) + "/content"};
  for (const char* s : {"ObstacleCount=0", "VibrationObstacleCount=0", "CollectableCount=0", "TotalObjects=1000000",
                        "Min=0.5", "Max=0.5"}) {
    args.push_back("--set");
    args.push_back(at + s);
  }
  const auto r = testing_support::runBinary(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex stats(
      R"(spawns=(\d+) smashes=\d+ created=\d+ peak_active=(\d+) releases=(\d+) mean_life_frames=([0-9.]+) )"
      R"(p50_us=([0-9.]+) p99_us=([0-9.]+) max_us=([0-9.]+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m, stats)) << r.err;
  const long spawns = std::stol(m[1]), peak = std::stol(m[2]), releases = std::stol(m[3]);
  // Items ride the belt for about 6.5 s: most of what was spawned has gone back.
  EXPECT_GT(releases, 0);
  EXPECT_LE(releases, spawns + peak) << "no more returns than items brought out";
  EXPECT_NEAR(std::stod(m[4]), 390, 40) << "frames an item is out";
  const double p50 = std::stod(m[5]), p99 = std::stod(m[6]), slowest = std::stod(m[7]);
  EXPECT_GT(p50, 0);
  EXPECT_LE(p50, p99);
  EXPECT_LE(p99, slowest);
}

}  // namespace
