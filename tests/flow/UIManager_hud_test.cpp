// [flow][hud] The speed booster's per-frame blends and strict band bounds,
// the progress fill, the score label's random multiple, and the power-up:
// readiness, five protected seconds, and the rewarded-video extra.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui.h"
#include "flow/flow_fixture.h"
#include "flow/flow_video.h"
#include "motion/TweenRotate.h"
#include "motion/TweenScale.h"
#include "state/GameManager.h"

namespace flow_testing {
namespace {

TEST(FlowBoosterBands, BoundsAreStrictAndFullIsNoBand) {
  struct Case {
    const char* id;
    float fill;
    int band;
  };
  const Case cases[] = {
      {"empty", 0.f, 1},          {"below 0.2", 0.1999f, 1}, {"at 0.2", 0.2f, 0},   {"x2", 0.3f, 2},
      {"at 0.4", 0.4f, 0},        {"x3", 0.41f, 3},          {"at 0.6", 0.6f, 0},   {"x4", 0.7f, 4},
      {"at 0.8", 0.8f, 0},        {"x5", 0.81f, 5},          {"held top", 0.996f, 5}, {"full", 1.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UIManager::SpeedBand(c.fill), c.band) << c.id;
}

TEST(FlowBoosterBands, RiseAndFallArePerFrameBlends) {
  struct Case {
    const char* id;
    float fill;
    bool rising;
    float want;
  };
  const Case cases[] = {
      {"held from empty", 0.f, true, 0.002f},   // +0.006 then -0.004
      {"released empty", 0.f, false, 0.f},      // clamped at 0
      {"released half", 0.5f, false, 0.496f},
      {"held half", 0.5f, true, 0.502f},
      {"held at the top", 1.f, true, 0.996f},   // the rise clamps at 1 before the fall
      {"nearly empty", 0.003f, false, 0.f},
  };
  for (const Case& c : cases) EXPECT_NEAR(UIManager::BoosterStep(c.fill, c.rising), c.want, 1e-6f) << c.id;
}

class FlowHudTest : public FlowTest {
 protected:
  void play() {
    ui().OnButtonClick("Start");
    ui().StartScoreBoost = true;
  }
  // Frames of held pointer until the caption reads `caption` (or `limit`).
  int framesUntilCaption(const std::string& caption, int limit) {
    for (int n = 1; n <= limit; ++n) {
      step();
      if (text("ScoreX") == caption) return n;
    }
    return -1;
  }
};

TEST_F(FlowHudTest, HeldFingerClimbsTheBandsAtTwoThousandthsPerFrame) {
  startScene();
  play();
  hold(true);
  const int toX2 = framesUntilCaption("x2", 600);
  EXPECT_NEAR(toX2, 101, 2);
  EXPECT_FLOAT_EQ(spawner().AnimatorSpeed, 1.1f);
  const int toX5 = framesUntilCaption("x5", 600);
  EXPECT_NEAR(toX2 + toX5, 401, 3);
  EXPECT_FLOAT_EQ(spawner().AnimatorSpeed, 1.4f);
  EXPECT_TRUE(isShown("Praise"));
  step(200);
  EXPECT_NEAR(fill("Booster"), 0.996f, 1e-4f);  // settles below full, so x5 holds
  EXPECT_EQ(text("ScoreX"), "x5");

  // Releasing hides the badge before the booster step, and the upper band
  // shows it again in the same frame (a replay of its appearance); it goes
  // for good in the second band.
  hold(false);
  step();
  EXPECT_TRUE(isShown("Praise"));
  step(200);  // 0.992 - 200 x 0.004 = 0.192... via the second band
  EXPECT_FALSE(isShown("Praise"));
  step(100);
  EXPECT_FLOAT_EQ(fill("Booster"), 0.f);
  EXPECT_EQ(text("ScoreX"), "x1");
  EXPECT_FLOAT_EQ(spawner().AnimatorSpeed, 1.0f);
}

TEST_F(FlowHudTest, BoosterNeedsTheFirstSmashAndARunningLevel) {
  startScene();
  struct Case {
    const char* id;
    bool started, armed;
    float want;
  };
  const Case cases[] = {
      {"menu, armed", false, true, 0.f},
      {"playing, not armed", true, false, 0.f},
      {"playing, armed", true, true, 0.02f},
  };
  hold(true);
  for (const Case& c : cases) {
    component<engine::Image>("Booster")->setFillAmount(0);
    spawner().gamestarted = c.started;
    ui().StartScoreBoost = c.armed;
    step(10);
    EXPECT_NEAR(fill("Booster"), c.want, 1e-5f) << c.id;
  }
}

TEST_F(FlowHudTest, AFillExactlyOnABoundChangesNothing) {
  startScene();
  component<engine::Image>("Booster")->setFillAmount(0.5f);
  ui().CalculateSpeed();
  ASSERT_EQ(text("ScoreX"), "x3");
  spawner().AnimatorSpeed = 7.f;  // a stand-in to see it is left alone
  find("Praise")->setActive(false);
  for (float bound : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    component<engine::Image>("Booster")->setFillAmount(bound);
    ui().CalculateSpeed();
    EXPECT_EQ(text("ScoreX"), "x3") << bound;
    EXPECT_FLOAT_EQ(spawner().AnimatorSpeed, 7.f) << bound;
    EXPECT_FALSE(isShown("Praise")) << bound;
  }
  // The second band hides the badge; the upper bands show it.
  find("Praise")->setActive(true);
  component<engine::Image>("Booster")->setFillAmount(0.3f);
  ui().CalculateSpeed();
  EXPECT_FALSE(isShown("Praise"));
  component<engine::Image>("Booster")->setFillAmount(0.1f);
  find("Praise")->setActive(true);
  ui().CalculateSpeed();
  EXPECT_TRUE(isShown("Praise"));  // the first band leaves it as it was
}

TEST_F(FlowHudTest, ProgressFillEasesATenthOfTheWayEachFrame) {
  startScene();
  ui().Score = 3;  // record 0 has TargetScore 10
  float want = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    step();
    want += (0.3f - want) * 0.1f;
    ASSERT_NEAR(fill("Progress"), want, 1e-5f) << "frame " << frame;
  }
  step(200);
  EXPECT_NEAR(fill("Progress"), 0.3f, 1e-4f);
}

TEST_F(FlowHudTest, ScoreLabelShowsAFreshMultipleOfTheSmashes) {
  startScene();
  ui().Score = 5;
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    ui().UpdateScoreLbl();
    seen.insert(text("ScoreLbl"));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"50", "55", "60", "65", "70"}));
  ui().Score = 0;
  ui().UpdateScoreLbl();
  EXPECT_EQ(text("ScoreLbl"), "0");
}

class FlowPowerUpTest : public FlowTest {
 protected:
  engine::Button& button() { return *component<engine::Button>("PowerButton"); }
  bool pulsing() { return button().getComponent<TweenScale>()->isEnabled(); }
  bool turning() { return button().getComponent<TweenRotate>()->isEnabled(); }
};

TEST_F(FlowPowerUpTest, TheTenthPointMakesTheButtonReady) {
  build();
  GameManager::PowerUp(9);
  ASSERT_TRUE(start());
  step();
  EXPECT_FALSE(button().interactable);
  EXPECT_FALSE(pulsing());
  EXPECT_TRUE(isShown("Rays"));
  EXPECT_FLOAT_EQ(fill("PowerFill"), 0.9f);
  GameManager::PowerUp(10);  // a coin pot adds the point, then asks for the check
  ui().CheckPowerUp();
  EXPECT_TRUE(button().interactable);
  EXPECT_TRUE(pulsing());
  EXPECT_TRUE(turning());
  EXPECT_FALSE(isShown("Rays"));
  EXPECT_FLOAT_EQ(fill("PowerFill"), 1.f);
}

TEST_F(FlowPowerUpTest, ActivationProtectsForFiveSecondsAndSpendsTheButton) {
  build();
  GameManager::PowerUp(10);
  GameManager::CurrentPlayer(1);
  ASSERT_TRUE(start());
  step();
  ui().OnButtonClick("Start");
  const std::size_t before = eventCount();
  ASSERT_TRUE(button().click());
  EXPECT_EQ(oneShots(before), std::vector<std::string>{"potion"});
  EXPECT_TRUE(spawner().PowerUp);
  EXPECT_EQ(GameManager::PowerUp(), 0);
  EXPECT_FLOAT_EQ(fill("PowerFill"), 0.f);
  EXPECT_FALSE(pulsing());
  EXPECT_FALSE(turning());
  EXPECT_TRUE(isShown("PowerFx1"));
  EXPECT_FALSE(isShown("PowerFx0"));
  // No second activation without points.
  EXPECT_FALSE(button().interactable);
  EXPECT_FALSE(button().click());

  stepSeconds(4.9f);
  EXPECT_TRUE(spawner().PowerUp);
  stepSeconds(0.2f);
  EXPECT_FALSE(spawner().PowerUp);
  EXPECT_FALSE(isShown("PowerFx1"));
}

TEST_F(FlowPowerUpTest, TheFirstPendingCancelEndsTheProtection) {
  startScene();
  ui().ActivatePowerUp();
  stepSeconds(3);
  ui().ActivatePowerUp();  // e.g. through the driver: it schedules its own cancel
  stepSeconds(2.1f);
  EXPECT_FALSE(spawner().PowerUp);  // 5 s after the first press, not the second
}

TEST_F(FlowPowerUpTest, GrantedVideoAddsFivePointsWithoutUpperBound) {
  installVideo(engine, false);
  build(kAdsObject);
  GameManager::PowerUp(8);
  ASSERT_TRUE(start());
  step();
  stayInScene();
  ui().WatchVideoToIncreasePotion();
  EXPECT_EQ(GameManager::PowerUp(), 13);
  EXPECT_FLOAT_EQ(fill("MenuFill"), 1.f);
  EXPECT_FLOAT_EQ(fill("PowerFill"), 1.f);
  EXPECT_TRUE(button().interactable);
  ui().ActivatePowerUp();
  EXPECT_EQ(GameManager::PowerUp(), 0);
}

TEST_F(FlowPowerUpTest, AVideoNotGrantedChangesNothing) {
  installVideo(engine, true);
  build(kAdsObject);
  GameManager::PowerUp(3);
  ASSERT_TRUE(start());
  step();
  AdInitializer& ads = stayInScene();
  ui().WatchVideoToIncreasePotion();
  EXPECT_EQ(GameManager::PowerUp(), 3);  // pending until the video settles
  ads.VideoWatchedSuccessfully(false);
  EXPECT_EQ(GameManager::PowerUp(), 3);
  EXPECT_FLOAT_EQ(fill("MenuFill"), 0.3f);
  ui().WatchVideoToIncreasePotion();
  ads.VideoWatchedSuccessfully(true);
  EXPECT_EQ(GameManager::PowerUp(), 8);
}

}  // namespace
}  // namespace flow_testing
