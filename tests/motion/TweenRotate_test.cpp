// TweenRotate: single turns alternate and fire OnFinished, Rotate() leaves
// the direction alone, the loop swings about the start angle, every enabling
// resets the angle and direction, ResetRotate() freezes it.
#include "motion/TweenRotate.h"

#include "motion_fixture.h"

namespace {

class MotionRotateTest : public testing_support::MotionTest {};

constexpr const char* kRotators = R"(
  {"id":"turner","rotation":[0,0,45],"components":[{"type":"TweenRotate","startRotation":0,"endRotation":20,
    "duration":0.5,"OnFinished":[{"target":"probe","component":"MotionProbe","method":"Mark","arg":"done"}]}]},
  {"id":"swing","components":[{"type":"TweenRotate","startRotation":-10,"endRotation":10,"duration":0.5,
    "delay":0.2,"loop":true,"startOnEnable":true,
    "OnFinished":[{"target":"probe","component":"MotionProbe","method":"Mark","arg":"swing done"}]}]}
)";

TEST_F(MotionRotateTest, SingleTurnsAlternateAndFireOnFinished) {
  load(kRotators);
  auto& r = the<TweenRotate>("turner");
  EXPECT_NEAR(zAngle("turner"), 0.f, 1e-3f) << "enabling sets startRotation";
  EXPECT_TRUE(r.atStartRotation);

  struct Step {
    const char* id;
    void (*act)(TweenRotate&);
    float angle;  // 0.5 s later
    bool atStartAfter;
    std::size_t finished;
  };
  const Step steps[] = {
      {"Animate turns to endRotation", [](TweenRotate& t) { t.Animate(); }, 20, false, 1},
      {"the next Animate turns back", [](TweenRotate& t) { t.Animate(); }, 0, true, 2},
      {"Rotate(true) keeps the direction", [](TweenRotate& t) { t.Rotate(true); }, 20, true, 3},
      {"Rotate(false)", [](TweenRotate& t) { t.Rotate(false); }, 0, true, 4},
  };
  for (const Step& s : steps) {
    s.act(r);
    EXPECT_EQ(r.atStartRotation, s.atStartAfter) << s.id;
    stepTo(now() + 0.25);
    EXPECT_EQ(probe().timesOf("done").size(), s.finished - 1) << s.id << ": fired early";
    stepTo(now() + 0.25);
    EXPECT_NEAR(zAngle("turner"), s.angle, 1e-3f) << s.id;
    EXPECT_EQ(probe().timesOf("done").size(), s.finished) << s.id;
  }

  // ResetRotate stops a turn where it is; OnFinished never comes.
  r.Animate();
  stepTo(now() + 0.25);
  r.ResetRotate();
  const float held = zAngle("turner");
  EXPECT_NEAR(held, 10.f, 0.5f);
  stepTo(now() + 1);
  EXPECT_EQ(zAngle("turner"), held);
  EXPECT_EQ(probe().timesOf("done").size(), 4u);
}

TEST_F(MotionRotateTest, LoopSwingsBetweenTheAnglesUntilDisabled) {
  load(kRotators);
  struct Check {
    double at;
    float angle;
  };
  // Delay 0.2 once, then legs of 0.5 s: -10 -> 10 -> -10 ...
  const Check checks[] = {{0.0, -10}, {0.2, -10}, {0.45, 0}, {0.7, 10}, {0.95, 0}, {1.2, -10}, {1.45, 0}, {1.7, 10}};
  for (const Check& c : checks) {
    stepTo(c.at);
    EXPECT_NEAR(zAngle("swing"), c.angle, 0.05f) << "at " << c.at;
  }
  auto& r = the<TweenRotate>("swing");
  EXPECT_FALSE(r.atStartRotation) << "Animate() flips the direction in loop mode too";
  EXPECT_TRUE(probe().timesOf("swing done").empty()) << "a loop never finishes";

  r.setEnabled(false);
  const float held = zAngle("swing");
  stepTo(now() + 1);
  EXPECT_EQ(zAngle("swing"), held);
  r.setEnabled(true);  // back to the start angle, swinging again
  EXPECT_NEAR(zAngle("swing"), -10.f, 1e-3f);
  EXPECT_FALSE(r.atStartRotation);  // reset to true, then flipped by the enabling's Animate()
  stepTo(now() + 0.45);
  EXPECT_NEAR(zAngle("swing"), 0.f, 0.05f);
}

}  // namespace
