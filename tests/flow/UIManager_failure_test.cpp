// [flow][failure] The continue offer's digits and 7.5 seconds, declining,
// a continue bought with a video, failures that are ignored, and the
// game-over page after the checker box.
#include <gtest/gtest.h>

#include "engine/recorder.h"
#include "engine/ui.h"
#include "flow/flow_fixture.h"
#include "flow/flow_video.h"
#include "state/GameManager.h"

namespace flow_testing {
namespace {

// One digit for each 0.04 step, from ten times the value rounded with halves to even: 0.96 gives
// 9.6 and shows 10, 0.84 gives 8.4 and shows 8. That is why some digits stay for three displays
// and others for two.
const std::vector<int> kDigits = {10, 10, 9, 9, 8, 8, 8, 7, 7, 6, 6, 6, 5, 5, 4, 4, 4, 3, 3, 2, 2, 2, 1, 1, 0};

TEST(FlowCountdownDigits, TwentyFiveDisplaysFromTenToZero) {
  // The countdown value as the routine keeps it: single precision, 0.04 a step.
  std::vector<int> shown;
  float t = 1;
  // Twenty-five steps of 0.04 add up to exactly 1 on paper, and a value of 0 would pass this test
  // and show a 26th digit. Single precision lands slightly below 0 and ends the loop at 25, so
  // switching to double could change the count.
  while (t >= 0) {
    shown.push_back(UIManager::CountdownDigit(t));
    t -= 0.04f;
  }
  EXPECT_EQ(shown, kDigits);
  EXPECT_LT(t, 0.f);
  EXPECT_GT(t, -0.01f);  // just below 0, not a step further
}

TEST(FlowCountdownDigits, HalvesRoundToEven) {
  struct Case {
    float t;
    int digit;
  };
  // 0.25 and 0.35 become 2.5 and 3.5 and go to the even neighbours 2 and 4, where rounding halves
  // up would give 3 and 4. 0.26 is no half and rounds to 3 as usual.
  const Case cases[] = {{0.25f, 2}, {0.35f, 4}, {0.05f, 0}, {0.15f, 2}, {0.26f, 3}, {0.f, 0}, {1.f, 10}};
  for (const Case& c : cases) EXPECT_EQ(UIManager::CountdownDigit(c.t), c.digit) << c.t;
}

class FlowFailureTest : public FlowTest {
 protected:
  // The extra text goes into the scene description, and Start is pressed so that a failure happens
  // in a running level.
  void playing(const std::string& extra = "") {
    startScene(extra);
    ui().OnButtonClick("Start");
    step();
  }
  int failSounds() {
    int n = 0;
    for (const std::string& c : oneShots()) n += c == "fail" ? 1 : 0;
    return n;
  }
  bool timerPlaying() {
    // Walks back from the newest event, so the latest relevant one decides. A start is recognised
    // by its clip and a stop by the object of the source; with neither on record the timer counts
    // as silent.
    for (auto it = engine.recorder().events().rbegin(); it != engine.recorder().events().rend(); ++it) {
      if (it->kind == "source.play" && it->fields.value("clip", "") == "tick") return true;
      if (it->kind == "source.stop" && it->fields.value("object", "") == "Efx") return false;
    }
    return false;
  }
};

TEST_F(FlowFailureTest, OfferCountsDownAndShowsTheGameOverPageAfterSevenAndAHalfSeconds) {
  playing();
  ASSERT_TRUE(spawner().isCallPending("SpawnBeltObject"));
  ui().LevelFailed();
  EXPECT_TRUE(isShown("PreLevelFail"));
  EXPECT_FALSE(isShown("IngameUI"));
  EXPECT_FALSE(spawner().gamestarted);
  EXPECT_FALSE(spawner().isCallPending("SpawnBeltObject"));  // the spawn stops
  EXPECT_TRUE(timerPlaying());
  // The first digit is read before any frame has run: the offer must show 10 as soon as the level
  // fails.
  std::vector<int> shown{std::stoi(text("Continue"))};
  EXPECT_FLOAT_EQ(fill("AdTimer"), 1.f);
  // One display every 0.3 s: sample in the middle of each interval.
  stepSeconds(0.15f);
  for (int i = 1; i < 25; ++i) {
    stepSeconds(0.3f);
    shown.push_back(std::stoi(text("Continue")));
  }
  EXPECT_EQ(shown, kDigits);
  EXPECT_NEAR(fill("AdTimer"), 0.04f, 1e-3f);
  // The samples so far end at 0.15 + 24 * 0.3 = 7.35 s. This goes on to 7.45 s, just short of the
  // 25 * 0.3 = 7.5 s at which the offer closes.
  stepSeconds(7.45f - 0.15f - 24 * 0.3f);
  EXPECT_TRUE(isShown("PreLevelFail"));
  EXPECT_FALSE(isShown("LevelFailPage"));
  EXPECT_EQ(failSounds(), 0);
  stepSeconds(0.1f);
  EXPECT_FALSE(isShown("PreLevelFail"));
  EXPECT_TRUE(isShown("LevelFailPage"));
  EXPECT_TRUE(isShown("CoinPanel"));
  EXPECT_TRUE(find("LFComplete")->activeSelf());
  EXPECT_EQ(component<engine::Image>("LFComplete")->sprite->name(), "lf0");
  EXPECT_EQ(failSounds(), 1);
  EXPECT_FALSE(timerPlaying());
  stepSeconds(10);
  EXPECT_EQ(failSounds(), 1);
}

TEST_F(FlowFailureTest, DeclineShowsTheGameOverPageAtOnceAndEndsTheCountdown) {
  playing();
  ui().LevelFailed();
  stepSeconds(2);
  ui().Nothanks();
  EXPECT_FALSE(isShown("PreLevelFail"));
  EXPECT_TRUE(isShown("LevelFailPage"));
  EXPECT_EQ(failSounds(), 1);
  EXPECT_FALSE(timerPlaying());
  const std::string digit = text("Continue");
  // 2 + 8 = 10 s is well past the 7.5 s limit. A countdown still running would change the digit or
  // play the fail sound a second time.
  stepSeconds(8);
  EXPECT_EQ(failSounds(), 1);
  EXPECT_EQ(text("Continue"), digit);
  EXPECT_TRUE(isShown("LevelFailPage"));
}

TEST_F(FlowFailureTest, AFailureDuringTheOfferOrOnTheGameOverPageIsIgnored) {
  playing();
  ui().LevelFailed();
  stepSeconds(3);
  const std::string digit = text("Continue");
  const engine::RoutineHandle countdown = ui().currentShowingAdsPopup;
  ui().LevelFailed();
  // The same handle means the running countdown was kept, not replaced by a new one.
  EXPECT_EQ(ui().currentShowingAdsPopup, countdown);
  EXPECT_EQ(text("Continue"), digit);
  // A countdown restarted by the second failure would last until 10.5 s, so the page showing now
  // proves that the first one went on.
  stepSeconds(4.6f);  // 7.6 s after the first failure
  EXPECT_TRUE(isShown("LevelFailPage"));
  ui().LevelFailed();
  EXPECT_FALSE(isShown("PreLevelFail"));
  // Longer than a full offer, so one started by the ignored failure would have ended and added a
  // second fail sound.
  stepSeconds(8);
  EXPECT_EQ(failSounds(), 1);
}

TEST_F(FlowFailureTest, AfterTheCheckerBoxTheGameOverPageComesASecondLaterWithNoOffer) {
  playing();
  spawner().IfReachedChecker = true;
  ui().LevelFailed();
  EXPECT_FALSE(isShown("PreLevelFail"));
  EXPECT_FALSE(spawner().gamestarted);
  stepSeconds(0.95f);
  EXPECT_FALSE(isShown("LevelFailPage"));
  stepSeconds(0.1f);
  EXPECT_TRUE(isShown("LevelFailPage"));
  EXPECT_FALSE(isShown("PreLevelFail"));
  EXPECT_EQ(failSounds(), 1);
}

TEST_F(FlowFailureTest, AGrantedContinueResumesWithHalfTheSpawnsCounted) {
  installVideo(engine, false);
  playing(std::string(kAdsObject) + R"(,{"id":"box","name":"CheckerBox","tag":"Checker"})");
  stayInScene();
  spawner().fruitCount = 15;
  spawner().Stopped = true;
  ui().LevelFailed();
  stepSeconds(1);
  // Marks the log here so that music started earlier in the level is not counted below.
  const std::size_t before = eventCount();
  ui().OnShowAds();  // no video available: granted before the request returns
  EXPECT_FALSE(isShown("PreLevelFail"));
  EXPECT_TRUE(isShown("IngameUI"));
  EXPECT_FALSE(isShown("CheckerBox"));
  EXPECT_TRUE(spawner().gamestarted);
  EXPECT_FALSE(spawner().Stopped);
  // Integer halving drops the remainder: 15 / 2 gives 7.
  EXPECT_EQ(spawner().fruitCount, 7);
  EXPECT_TRUE(spawner().isCallPending("SpawnBeltObject"));
  EXPECT_FALSE(timerPlaying());
  const auto music = engine.recorder().ofKind("music.play", before);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].fields["clip"], "ingame");
  EXPECT_FLOAT_EQ(music[0].fields["volume"].get<float>(), 0.05f);
  // 1 + 8 = 9 s after the failure, past the point where the offer would have closed.
  stepSeconds(8);
  EXPECT_FALSE(isShown("LevelFailPage"));  // the countdown is over for good
  EXPECT_EQ(failSounds(), 0);
}

TEST_F(FlowFailureTest, AVideoNotGrantedLeavesTheCountdownRunning) {
  installVideo(engine, true);
  playing(kAdsObject);
  AdInitializer& ads = stayInScene();
  ui().LevelFailed();
  stepSeconds(1);
  ui().OnShowAds();
  EXPECT_TRUE(isShown("PreLevelFail"));  // pending: the countdown goes on meanwhile
  stepSeconds(1);
  ads.VideoWatchedSuccessfully(false);
  EXPECT_TRUE(isShown("PreLevelFail"));
  EXPECT_FALSE(spawner().gamestarted);
  // 1 + 1 + 5.6 = 7.6 s since the failure. Neither the request nor its refusal may pause or
  // restart the countdown, or the page would not be up yet.
  stepSeconds(5.6f);
  EXPECT_TRUE(isShown("LevelFailPage"));
  EXPECT_EQ(failSounds(), 1);
}

TEST_F(FlowFailureTest, ShowNoThanksRevealsTheDeclineButton) {
  startScene();
  // Hidden first, so that the call under test is what makes the button appear.
  find("NoThanks")->setActive(false);
  ui().ShowNoThanks();
  EXPECT_TRUE(isShown("NoThanks"));
}

}  // namespace
}  // namespace flow_testing
