// [flow][levelend] The completion sequence's timed steps and payout, bronze
// and the bonus panels, the count-up and double reward (both pay the level
// just completed), the unlock popup, and the puzzle claim and close.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/recorder.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "flow/flow_fixture.h"
#include "flow/flow_video.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

namespace flow_testing {
namespace {

// Plays level completion against a running scene and checks what is shown, heard, stored and paid
// at given moments. Tests put a level index and wallet in the store, start or reload the scene,
// call the UI's completion methods, then step simulated time past each delay. The level index
// moves on about five seconds into the sequence, so the count-up and the double reward, which come
// later, must still use the level just finished. Sounds, log lines and object visibility are read
// back as evidence. Table-driven tests reload the scene for each case, while the stored values
// carry over until rewritten.
class FlowLevelEndTest : public FlowTest {
 protected:
  // The store is written between build() and start(), because start-up reads its captions and
  // meters from it. The ASSERT returns from this helper only; the calling test carries on after a
  // failed start.
  void startAtLevel(int level, int bronze = 0, const std::string& extra = "") {
    build(extra);
    GameManager::CurrentLevel(level);
    GameManager::Bronze(bronze);
    ASSERT_TRUE(start());
    step();
    ui().OnButtonClick("Start");
  }
  int confettiPlays() { return component<engine::ParticleSystem>("Confetti")->playCount(); }
};

TEST_F(FlowLevelEndTest, CompletionSequenceRunsItsStepsOnTime) {
  startAtLevel(0);
  GameManager::TotalCoins(10);
  // Marked after Start has been pressed, so oneShots(before) lists only what the completion itself
  // plays.
  const std::size_t before = eventCount();
  ui().LevelCompleted();
  EXPECT_FALSE(spawner().gamestarted);
  // Step 1, at once.
  EXPECT_EQ(oneShots(before), std::vector<std::string>{"prelc2"});
  EXPECT_TRUE(isShown("BGpre"));
  EXPECT_FALSE(isShown("BGpost"));
  EXPECT_TRUE(isShown("Fade"));
  EXPECT_TRUE(isShown("LC"));
  EXPECT_FALSE(isShown("IngameUI"));
  EXPECT_FALSE(isShown("BronzeBadge"));  // record 0 awards no bronze
  const engine::Vec3 cam = find("Main Camera")->transform().position();
  EXPECT_FLOAT_EQ(cam.x, 3);
  EXPECT_FLOAT_EQ(cam.y, 2);
  EXPECT_FLOAT_EQ(cam.z, 1);

  struct Checkpoint {
    float at;  // seconds after LevelCompleted
    std::vector<std::string> shots;
    bool coinsShown, pageShown;
    int coins, level;
  };
  // Checkpoints sit just before and just after a change, so a step that comes early or late fails.
  // The payout shows between 4.95 and 5.05: the wallet goes from 10 to 35, a price of 25, and the
  // level index from 0 to 1 by the same checkpoint. The rows at 6.55 and 9.0 are equal, so nothing
  // is paid or played twice.
  const Checkpoint checkpoints[] = {
      {0.95f, {"prelc2"}, false, false, 10, 0},
      {1.05f, {"prelc2", "grinder"}, false, false, 10, 0},
      {3.05f, {"prelc2", "grinder", "prelc", "coinfall"}, true, false, 10, 0},
      {4.95f, {"prelc2", "grinder", "prelc", "coinfall"}, true, false, 10, 0},
      {5.05f, {"prelc2", "grinder", "prelc", "coinfall"}, true, true, 35, 1},
      {6.55f, {"prelc2", "grinder", "prelc", "coinfall", "countlc"}, true, true, 35, 1},
      {9.0f, {"prelc2", "grinder", "prelc", "coinfall", "countlc"}, true, true, 35, 1},
  };
  float now = 0;
  for (const Checkpoint& c : checkpoints) {
    // Times count from LevelCompleted, so each pass steps only the difference, 0.1 s from 0.95 to
    // 1.05. The rows must stay in ascending order.
    stepSeconds(c.at - now);
    now = c.at;
    // The count-up's own ticks are checked in CountUpTicksClimbWithTheAmount.
    std::vector<std::string> steps = oneShots(before);
    // rfind with position 0 is a prefix test. It drops cnt0 and its siblings but keeps "countlc",
    // which begins with "cou".
    std::erase_if(steps, [](const std::string& clip) { return clip.rfind("cnt", 0) == 0; });
    EXPECT_EQ(steps, c.shots) << c.at;
    EXPECT_EQ(isShown("LCCoins"), c.coinsShown) << c.at;
    EXPECT_EQ(isShown("LevelCompletePage"), c.pageShown) << c.at;
    EXPECT_EQ(GameManager::TotalCoins(), c.coins) << c.at;
    EXPECT_EQ(GameManager::CurrentLevel(), c.level) << c.at;
  }
  // What PostLevelCompleted left behind.
  EXPECT_EQ(text("MenuCoins"), "35");
  EXPECT_TRUE(isShown("CoinPanel"));
  EXPECT_TRUE(isShown("LCPanel"));
  EXPECT_TRUE(isShown("BGpost"));
  EXPECT_FALSE(isShown("BGpre"));
  EXPECT_FALSE(isShown("LC"));
  EXPECT_TRUE(isShown("CharacterPopup"));
  EXPECT_EQ(confettiPlays(), 1);
  const auto music = engine.recorder().ofKind("music.play");
  // Calling back() on an empty list is undefined, so the test has to stop here if no music was
  // recorded.
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back().fields["clip"], "postlc");
  EXPECT_FLOAT_EQ(music.back().fields["volume"].get<float>(), 0.5f);
  EXPECT_FALSE(spawner().PlayerAnim->GetBool("Hit"));
}

TEST_F(FlowLevelEndTest, ShowroomSwapsTheBrowsedModelForTheOneInUse) {
  build();
  GameManager::CurrentPlayer(1);
  ASSERT_TRUE(start());
  step();
  Shop* shop = component<Shop>("Shop");
  ASSERT_NE(shop, nullptr);
  shop->selectedplayer = 0;  // browsed to character 0 without choosing it
  find("ShowroomModel0")->setActive(true);
  // Character 1 is in use while model 0 is on display, so the two models tell apart hiding the
  // browsed one now and showing the used one at five seconds.
  ui().LevelCompleted();
  EXPECT_FALSE(isShown("ShowroomModel0"));  // step 1 hides the browsed model
  stepSeconds(5.05f);
  EXPECT_TRUE(isShown("ShowroomModel1"));  // PostLevelCompleted shows the one in use
  EXPECT_FALSE(isShown("ShowroomModel0"));
}

TEST_F(FlowLevelEndTest, CharacterPopupFollowsEveryThirdLevel) {
  struct Case {
    int level;
    bool popup;
  };
  const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  build();
  ASSERT_TRUE(start());
  for (const Case& c : cases) {
    GameManager::CurrentLevel(c.level);
    // The reload clears the popup left by the case before: index 0 shows it, and index 1 must then
    // find it hidden.
    ASSERT_TRUE(engine.loadSceneNow(0));
    step();
    // Called directly, without LevelCompleted and its five-second wait, because only the final
    // step decides the popup and raises the index.
    ui().PostLevelCompleted();
    EXPECT_EQ(isShown("CharacterPopup"), c.popup) << "level index " << c.level;
    EXPECT_EQ(GameManager::CurrentLevel(), c.level + 1) << c.level;
  }
}

TEST_F(FlowLevelEndTest, BronzeCountsStarsAndOpensThePuzzleAtThree) {
  struct Case {
    const char* id;
    int level, bronzeBefore, bronzeAfter, stars;
    bool puzzle;
  };
  // Level index 1 awards one bronze and index 0 none. From 2 the award gives 3, which lights three
  // stars and opens the puzzle; from 3 it gives 0 and no stars. The last row keeps its 2 and still
  // shows two stars.
  const Case cases[] = {
      {"first bronze", 1, 0, 1, 1, false},
      {"third bronze", 1, 2, 3, 3, true},
      {"past three wraps to 0", 1, 3, 0, 0, false},
      {"no bronze on this level", 0, 2, 2, 2, false},
  };
  build();
  ASSERT_TRUE(start());
  for (const Case& c : cases) {
    GameManager::CurrentLevel(c.level);
    GameManager::Bronze(c.bronzeBefore);
    ASSERT_TRUE(engine.loadSceneNow(0));
    step();
    // The log runs on across the cases, so each one searches only its own lines. Otherwise "Puzzle
    // Started" from the second case would also count for the third and fourth.
    const std::size_t logBefore = engine.log().lines().size();
    ui().LevelCompleted();
    EXPECT_EQ(isShown("BronzeBadge"), c.level == 1) << c.id;
    // Long enough for the payout at about 5 s and for the bonus panel that follows it.
    stepSeconds(6.6f);
    EXPECT_EQ(GameManager::Bronze(), c.bronzeAfter) << c.id;
    int stars = 0;
    for (const char* s : {"Star0", "Star1", "Star2"}) stars += isShown(s) ? 1 : 0;
    EXPECT_EQ(stars, c.stars) << c.id;
    EXPECT_EQ(isShown("PuzzleGame"), c.puzzle) << c.id;
    bool logged = false;
    for (const auto& line : engine.log().since(logBefore)) logged = logged || line == "Puzzle Started";
    EXPECT_EQ(logged, c.puzzle) << c.id;
  }
}

TEST_F(FlowLevelEndTest, FlipCardPanelFollowsTheNextLevelsFlag) {
  struct Case {
    int level;
    bool flip;  // record level + 1 decides
  };
  // The flag sits on the record after the one completed: finishing index 1 opens the panel because
  // record 2 carries it, while records 1 and 3 do not.
  const Case cases[] = {{0, false}, {1, true}, {2, false}};
  build();
  ASSERT_TRUE(start());
  for (const Case& c : cases) {
    GameManager::CurrentLevel(c.level);
    ASSERT_TRUE(engine.loadSceneNow(0));
    step();
    ui().LevelCompleted();
    // The two steps bracket the opening: still hidden at 6.4 s, decided by 6.6 s.
    stepSeconds(6.4f);
    EXPECT_FALSE(isShown("FlipCardGame")) << c.level;
    stepSeconds(0.2f);
    EXPECT_EQ(isShown("FlipCardGame"), c.flip) << c.level;
  }
}

TEST_F(FlowLevelEndTest, CountUpStopsAtTheCompletedLevelsPrice) {
  startAtLevel(1);  // Price 50; the next record's Price is 80
  ui().LevelCompleted();
  stepSeconds(5.0f);
  ASSERT_TRUE(isShown("LevelCompletePage"));
  EXPECT_EQ(text("CountUp"), "+1");
  stepSeconds(1.0f);
  // The count stands at 1 when the page appears, so one second at 20 a second brings it to about
  // 21. The tolerance of 1 allows for where the frame falls.
  EXPECT_NEAR(ui().displayScore, 21, 1);  // 20 a second
  // The remaining 29 coins need about 1.5 s, so five seconds also prove that the count stays at 50
  // and does not run on to the next record's 80.
  stepSeconds(5.0f);
  EXPECT_EQ(text("CountUp"), "+50");
  EXPECT_EQ(ui().displayScore, 50);
}

TEST_F(FlowLevelEndTest, CountUpTicksClimbWithTheAmount) {
  startAtLevel(1);  // Price 50
  const std::size_t since = engine.recorder().events().size();
  ui().LevelCompleted();
  stepSeconds(11.0f);
  ASSERT_EQ(ui().displayScore, 50);
  std::vector<std::string> ticks;
  for (const std::string& clip : oneShots(since))
    if (clip.rfind("cnt", 0) == 0) ticks.push_back(clip);
  // Every other coin ticks; the step never falls and ends on the highest.
  ASSERT_EQ(ticks.size(), 25u);
  // Fifty coins with a tick on every other one make 25 ticks.
  EXPECT_EQ(ticks.front(), "cnt0");
  EXPECT_EQ(ticks.back(), "cnt2");
  // Plain string order works here because the clip names differ only in one final digit.
  EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
  stepSeconds(2.0f);  // the count has stopped: no more ticks
  std::size_t after = 0;
  for (const std::string& clip : oneShots(since)) after += clip.rfind("cnt", 0) == 0 ? 1 : 0;
  EXPECT_EQ(after, 25u);
}

TEST_F(FlowLevelEndTest, DoubleRewardPaysTheCompletedLevelAgain) {
  installVideo(engine, false);
  startAtLevel(1, 0, kAdsObject);
  stayInScene();
  // Starting from an empty wallet makes the sums plain: 50 is one payment and 100 is two.
  GameManager::TotalCoins(0);
  ui().LevelCompleted();
  stepSeconds(5.1f);
  ASSERT_EQ(GameManager::TotalCoins(), 50);
  ASSERT_EQ(GameManager::CurrentLevel(), 2);
  // The stored index is already 2 here, whose price is 80. A total of 100 and not 130 shows that
  // the double uses the finished level's 50.
  ui().twoXRewards();
  EXPECT_EQ(GameManager::TotalCoins(), 100);
  EXPECT_EQ(text("MenuCoins"), "100");  // the page shows what the wallet holds
  ui().twoXRewards();
  EXPECT_EQ(GameManager::TotalCoins(), 100);  // one double per completion
}

TEST_F(FlowLevelEndTest, UnlockPopupShowsTheNextLevelsPictureASecondLater) {
  startAtLevel(0);
  const std::size_t before = eventCount();
  ui().InvokeUnlock();
  stepSeconds(0.95f);
  EXPECT_FALSE(isShown("UnlockPage"));
  stepSeconds(0.1f);
  EXPECT_TRUE(isShown("UnlockPage"));
  EXPECT_EQ(oneShots(before), (std::vector<std::string>{"unlocksnd", "popup"}));
  engine::Image* img = component<engine::Image>("UnlockImage");
  ASSERT_NE(img->sprite, nullptr);
  EXPECT_EQ(img->sprite->name(), "pic2");  // record 1: UIManager.CurrentLevel is the stored index + 1
}

TEST_F(FlowLevelEndTest, PuzzleClaimAndCloseResetTheBronze) {
  startAtLevel(0, 3);
  GameManager::TotalCoins(100);
  // Opened by hand so that the claim can be tested without running the timed sequence.
  find("PuzzleGame")->setActive(true);
  ui().ClaimPuzzleRewards();
  EXPECT_EQ(GameManager::TotalCoins(), 150);
  EXPECT_EQ(GameManager::Bronze(), 0);
  EXPECT_FALSE(isShown("PuzzleGame"));
  EXPECT_NE(text("MenuCoins"), "150");  // not redrawn here

  // The claim has just zeroed the bronze, so it is set again to let the close show its own reset.
  // The close pays nothing: the wallet stays at 150.
  GameManager::Bronze(3);
  find("PuzzleGame")->setActive(true);
  ui().ClosePuzzle();
  EXPECT_EQ(GameManager::TotalCoins(), 150);
  EXPECT_EQ(GameManager::Bronze(), 0);
  EXPECT_FALSE(isShown("PuzzleGame"));
}

}  // namespace
}  // namespace flow_testing
