// The autoplay bot on the real play scene: it wins as a careful player
// (every authored level), fails and gets stunned when it overlooks hazards,
// repeats exactly for a seed, and the binary prints its lines and the
// statistics. [Gameplay][Autoplay]
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "common/driver_process.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/full_content.h"
#include "state/GameManager.h"

namespace {

using testing_support::FullGame;

// Plays `attempts` attempts from level index `level` in-process; every frame
// as the run loop does: frame, watch, bot.
std::vector<app::Attempt> play(unsigned long long seed, int level, int attempts, float slipChance,
                               std::string* error = nullptr) {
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
  const auto tmp = std::filesystem::temp_directory_path() / ("smashbelt-autoplay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  auto run = [&](const std::string& name) {
    return testing_support::runBinary({"--headless", "--autoplay", "--levels", "2", "--seed", "7", "--stats", "--content",
                                       testing_support::fullPlayContent(), "--prefs", (tmp / (name + ".db")).string()});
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
  const std::regex stats(R"(frames=\d+ wall_s=[0-9.]+ fps=\d+ spawns=(\d+) smashes=(\d+) created=(\d+) peak_active=(\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a.err, m, stats)) << a.err;
  EXPECT_GT(std::stoi(m[1]), 20);
  EXPECT_GT(std::stoi(m[2]), 10);
  EXPECT_GE(std::stoi(m[3]), std::stoi(m[4]));
  std::filesystem::remove_all(tmp);
}

}  // namespace
