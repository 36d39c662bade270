// [E2E][LevelEnd] One outcome per run, through the real binary: a stone and
// the checker box reporting in the same moment, repeated contacts before a
// continue, a continue video that closes after the countdown, a kill in the
// middle of the completion's store writes, and stored or authored values
// out of range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/child_process.h"
#include "common/temp_folder.h"
#include "e2e/play_session.h"

namespace {

using e2e_support::PlaySession;
using nlohmann::json;
namespace fs = std::filesystem;
using namespace e2e_support;

// The stone's failure report arrives first and opens the continue offer; the
// checker box's verdict (a win) comes 0.2 s later. Only the failure counts.
TEST(LevelOutcome, AStoneAndTheCheckerBoxInOneMomentEndTheRunOnce) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.start());
  s.reachTarget(0);
  s.stoneReport();
  s.step(0.2);
  ASSERT_TRUE(s.active(kOffer));
  s.checkerReport();
  s.step(8);  // past the countdown and past the completion's 6.5 s
  EXPECT_TRUE(s.active(kGameOver));
  EXPECT_FALSE(s.active(kComplete)) << "the completion page under the failed one";
  EXPECT_FALSE(s.active(kCharacterPopup));
  EXPECT_EQ(s.pref("Coins"), 0);
  EXPECT_EQ(s.pref("CurrentLevel"), 0);
  EXPECT_EQ(s.d().finish(), 0);
}

// The other order, then a continue that starts the run again: a completion
// decided first keeps the failure out, and a run bought back completes once.
TEST(LevelOutcome, TheFirstOutcomeWinsAndARunBoughtBackCompletesOnce) {
  {
    PlaySession s;
    ASSERT_TRUE(s.reachMenu());
    ASSERT_TRUE(s.start());
    s.reachTarget(0);
    s.checkerReport();
    s.step(0.2);
    s.stoneReport();
    s.step(0.1);
    EXPECT_FALSE(s.active(kOffer)) << "a failure offer during the completion";
    s.step(7);
    EXPECT_TRUE(s.active(kComplete));
    EXPECT_FALSE(s.active(kGameOver));
    EXPECT_EQ(s.pref("Coins"), s.price(0));
    EXPECT_EQ(s.pref("CurrentLevel"), 1);
  }
  {
    PlaySession s;
    ASSERT_TRUE(s.reachMenu());
    s.d().send({{"op", "ads"}, {"available", false}});  // a continue is granted at once
    ASSERT_TRUE(s.start());
    s.stoneReport();
    s.step(0.5);
    ASSERT_TRUE(s.click(kContinue));
    s.step(0.5);
    EXPECT_TRUE(s.active(kIngame));
    s.reachTarget(0);
    s.checkerReport();
    s.step(7);
    EXPECT_TRUE(s.active(kComplete));
    EXPECT_EQ(s.pref("Coins"), s.price(0));
    EXPECT_EQ(s.pref("CurrentLevel"), 1);
  }
}

// Real play: the finger stays down, so the hammer strikes the first stone
// again and again; each contact used to schedule its own failure. A continue
// granted at once must leave no failure behind.
TEST(LevelOutcome, RepeatedContactsThenAnImmediateContinueBringNoNewOffer) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    PlaySession s({"--seed", seed});
    ASSERT_TRUE(s.reachMenu());
    // A level that streams several obstacles (the first streams none).
    ASSERT_TRUE(s.restartWith({{"CurrentLevel", 13}}));
    s.d().send({{"op", "ads"}, {"available", false}});
    ASSERT_TRUE(s.start());
    s.d().send({{"op", "pointer"}, {"held", true}});
    bool offered = false;
    for (double t = 0; t < 40 && !offered; t += 0.1) {
      s.step(0.1);
      offered = s.active(kOffer);
    }
    ASSERT_TRUE(offered) << "no stone reached the hammer";
    s.d().send({{"op", "pointer"}, {"held", false}});
    ASSERT_TRUE(s.click(kContinue));
    s.step(0.1);
    ASSERT_FALSE(s.active(kOffer));
    for (double t = 0; t < 3; t += 0.1) {
      s.step(0.1);
      ASSERT_FALSE(s.active(kOffer)) << "a fresh offer " << t << " s after the continue";
      ASSERT_FALSE(s.active(kGameOver));
    }
  }
}

// The countdown runs out while the video plays; its close then grants the
// continue. The callback is still answered, but play stays over.
TEST(LevelOutcome, AContinueVideoClosedAfterTheCountdownChangesNothing) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.start());
  s.stoneReport();
  s.step(0.3);
  ASSERT_TRUE(s.click(kContinue));  // headless: the video stays up until it is closed
  s.step(8);
  ASSERT_TRUE(s.active(kGameOver));
  const int spawned = s.get("GamePlay", "GamePlayManager", "fruitCount");
  EXPECT_EQ(s.call("AdInitializer", "AdInitializer", "isRewardPending")["result"], true);
  EXPECT_EQ(s.d().send({{"op", "ads"}, {"event", "closed"}})["ok"], true);
  EXPECT_EQ(s.call("AdInitializer", "AdInitializer", "isRewardPending")["result"], false) << "answered once";
  s.step(3);
  EXPECT_TRUE(s.active(kGameOver));
  EXPECT_FALSE(s.active(kIngame));
  EXPECT_EQ(s.get("GamePlay", "GamePlayManager", "gamestarted"), false);
  EXPECT_EQ(s.get("GamePlay", "GamePlayManager", "fruitCount"), spawned) << "items spawned under the game-over page";
}

// The completion's coins, bronze and level are one commit: killed at the
// moment the level is written, the store keeps all of them or none.
TEST(LevelOutcome, AKillBetweenTheCompletionWritesPaysNothingTwice) {
  const testing_support::TempFolder folder("sb-completion-kill");
  const fs::path store = folder / "prefs.db";
  int price = 0;
  {
    PlaySession s({}, store);
    ASSERT_TRUE(s.reachMenu());
    price = s.price(1);
    ASSERT_TRUE(s.restartWith({{"CurrentLevel", 1}, {"Bronze", 0}, {"Coins", 100}}));
    s.d().finish();
  }
  {
    // Only the game is preloaded with the crash; the sanitizers' order check
    // would refuse a library loaded ahead of their runtime.
    ::setenv("LD_PRELOAD", SMASHBELT_STORE_KILL_SHIM, 1);
    ::setenv("SMASHBELT_KILL_AT_KEY", "CurrentLevel", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    PlaySession s({}, store);
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("SMASHBELT_KILL_AT_KEY");
    if (asan)
      ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
      ::unsetenv("ASAN_OPTIONS");
    ASSERT_TRUE(s.reachMenu());
    ASSERT_TRUE(s.start());
    s.call("UIManager", "UIManager", "LevelCompleted");
    s.step(6);
    ASSERT_TRUE(testing_support::diedOfKill(s.d().finishStatus())) << "the game was not killed in the write";
  }
  PlaySession after({}, store);
  const json ints = after.d().prefs()["ints"];
  const int coins = ints.value("Coins", 0), level = ints.value("CurrentLevel", 0), bronze = ints.value("Bronze", 0);
  const bool none = coins == 100 && level == 1 && bronze == 0;
  const bool all = coins == 100 + price && level == 2 && bronze == 1;
  EXPECT_TRUE(none || all) << "coins " << coins << ", level " << level << ", bronze " << bronze;
  after.d().finish();
}

// A stored level at the top of the int range: the number shown must not
// overflow (the sanitizer build stops on it), and the game plays on.
TEST(LevelOutcome, AStoredLevelAtTheTopOfTheRangeIsShownAndCompleted) {
  for (const int stored : {2147483647, 2147483646, -5}) {
    SCOPED_TRACE(stored);
    PlaySession s;
    ASSERT_TRUE(s.reachMenu());
    ASSERT_TRUE(s.restartWith({{"CurrentLevel", stored}, {"Bronze", 2147483647}, {"Coins", 2147483600}}));
    const std::string shown = s.text("MenuCanvas/Menu/LevelText");
    EXPECT_EQ(shown.rfind("Level ", 0), 0u) << shown;
    const long long number = std::stoll(shown.substr(6));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 2147483647LL);
    ASSERT_TRUE(s.start());
    s.call("UIManager", "UIManager", "LevelCompleted");
    s.step(7);  // the completion counts the stars of a stored bronze count: it must not hang
    EXPECT_TRUE(s.active(kComplete));
    // A stored wallet above the counters' limit (a billion) reads as the limit, and a
    // paid level keeps it there rather than wrapping.
    EXPECT_EQ(s.pref("Coins"), 1'000'000'000) << "the wallet wrapped";
    EXPECT_GE(s.pref("CurrentLevel"), 1);
    EXPECT_EQ(s.d().finish(), 0) << s.d().stderrText();
    EXPECT_EQ(s.d().stderrText().find("runtime error"), std::string::npos) << s.d().stderrText();
  }
}

// Level data whose spawn interval is 0 (or less) would spawn one item and
// never end the level: the content is refused at load, naming file and field.
TEST(LevelOutcome, ANonPositiveSpawnIntervalIsRefusedWhenContentLoads) {
  const testing_support::TempFolder scratch("sb-interval");
  const fs::path folder = scratch / "content";
  struct Case {
    const char* field;
    double value;
  };
  for (const Case& c : {Case{"Min", 0}, Case{"Max", 0}, Case{"Min", -1.5}}) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    fs::remove_all(folder);
    fs::copy(fs::path(SMASHBELT_SOURCE_DIR) / "content", folder, fs::copy_options::recursive);
    const fs::path scene = folder / "scenes" / "menu.json";
    json d = json::parse(std::ifstream(scene));
    bool changed = false;
    for (json& o : d["objects"])
      if (o.contains("components"))
        for (json& comp : o["components"])
          if (comp.value("type", "") == "LevelManager") {
            comp["Levels"][3][c.field] = c.value;
            changed = true;
          }
    ASSERT_TRUE(changed);
    std::ofstream(scene) << d.dump(1);
    const auto run = testing_support::runBinary(
        {"--headless", "--frames", "5", "--content", folder.string(), "--prefs", (folder / "p.db").string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("scenes/menu.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::string("Levels[3].") + c.field), std::string::npos) << run.err;
  }
}

}  // namespace
