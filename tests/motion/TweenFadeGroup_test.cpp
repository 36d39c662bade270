// TweenFadeGroup: alpha bounds from minMaxAlpha (overshooting eases
// included), the start alpha set at enabling, the delay only for single runs
// of Animate(), FadeGroup() never delayed, the inactive-object rule for
// single fade-outs, hiding and restoring.
#include "motion/TweenFadeGroup.h"

#include <algorithm>
#include <vector>

#include "motion_fixture.h"

namespace {

// Three tests load one scene into a headless engine, step it frame by frame and read the
// CanvasGroup alpha back. The panel, popup and glow objects begin fading on load, so the first
// test only watches them. The sleeper and manual objects stay still until the other two tests call
// Animate() or FadeGroup() on them. Scene time only moves forward, so each expectation depends on
// the steps taken before it.
class MotionFadeGroupTest : public testing_support::MotionTest {
 protected:
  float alpha(const std::string& object) { return the<engine::CanvasGroup>(object).alpha; }
};

// Both objects limited to 0.2..0.8 use easings that overshoot, which is what puts the bounds to
// the test. The glow's delay of 5 s is longer than the 3 s it is watched, so any movement there
// shows that the loop ignored the delay.
constexpr const char* kGroups = R"(
  {"id":"panel","components":[{"type":"CanvasGroup","alpha":0.5},
    {"type":"TweenFadeGroup","minMaxAlpha":[0.2,0.8],"fadeStyle":"FadeIn","startOnEnable":true,"duration":0.5,
     "delay":0.25,"repeatOnDisable":true,"easingStyle":"easeOutBack"}]},
  {"id":"popup","components":[{"type":"CanvasGroup"},
    {"type":"TweenFadeGroup","fadeStyle":"FadeOut","startOnEnable":true,"duration":0.5,"delay":0.25,
     "inactiveOnTransparent":true}]},
  {"id":"glow","components":[{"type":"CanvasGroup"},
    {"type":"TweenFadeGroup","minMaxAlpha":[0.2,0.8],"fadeStyle":"FadeOut","startOnEnable":true,"loop":true,
     "duration":0.5,"delay":5,"inactiveOnTransparent":true,"easingStyle":"easeInOutElastic"}]},
  {"id":"hidden","children":[{"id":"sleeper","components":[{"type":"CanvasGroup","alpha":0.6},
    {"type":"TweenFadeGroup","fadeStyle":"FadeOut","duration":0.2}]}]},
  {"id":"manual","components":[{"type":"CanvasGroup","alpha":0.4},
    {"type":"TweenFadeGroup","fadeStyle":"FadeOut","duration":0.5,"delay":2}]}
)";

TEST_F(MotionFadeGroupTest, StaysWithinBoundsAndFollowsItsDelayRules) {
  load(kGroups);
  // The alpha on the group is already 0.2 here, so initialAlpha must be captured before enabling
  // writes the start value.
  EXPECT_EQ(the<TweenFadeGroup>("panel").initialAlpha, 0.5f);
  EXPECT_EQ(alpha("panel"), 0.2f) << "a fade-in starts at the low bound";
  EXPECT_EQ(alpha("glow"), 0.8f) << "a fade-out starts at the high bound";

  // Each extreme starts at the opposite end of the alpha range so that sampled frames replace it,
  // and -1 marks an object that has not moved yet.
  float lowest = 1, highest = 0;
  float glowLowest = 1, glowHighest = 0;
  double panelMoved = -1, glowMoved = -1;
  while (now() < 3) {
    step();
    lowest = std::min(lowest, alpha("panel"));
    highest = std::max(highest, alpha("panel"));
    glowLowest = std::min(glowLowest, alpha("glow"));
    glowHighest = std::max(glowHighest, alpha("glow"));
    // Exact comparison works because the alpha rests on precisely the bound until the fade begins.
    // Once a time is stored, later frames leave it alone.
    if (panelMoved < 0 && alpha("panel") != 0.2f) panelMoved = now();
    if (glowMoved < 0 && alpha("glow") != 0.8f) glowMoved = now();
  }
  EXPECT_GE(lowest, 0.2f);
  EXPECT_LE(highest, 0.8f) << "easeOutBack overshot the high bound";
  EXPECT_EQ(alpha("panel"), 0.8f);
  EXPECT_GE(glowLowest, 0.2f);
  EXPECT_LE(glowHighest, 0.8f);
  EXPECT_LT(glowLowest, 0.25f) << "the loop reaches down to the low bound";
  EXPECT_GT(panelMoved, 0.25 - 1e-6) << "a single fade-in waits its delay";
  // The glowLowest check above already rules out a glow that never moved, which would leave -1
  // here.
  EXPECT_LT(glowMoved, 0.1) << "a loop starts at once";
  EXPECT_TRUE(find("glow")->activeSelf()) << "a loop never hides";

  // The single fade-out waited its delay and then hid its object.
  EXPECT_FALSE(find("popup")->activeSelf());
  EXPECT_EQ(alpha("popup"), 0.f);

  // The panel rests at 0.8 after its fade, so 0.5 can only come from the restore; the fade's own
  // start would be 0.2.
  the<TweenFadeGroup>("panel").setEnabled(false);
  EXPECT_EQ(alpha("panel"), 0.5f) << "repeatOnDisable restores the alpha of creation";
}

TEST_F(MotionFadeGroupTest, SingleFadeOutOfAnInactiveObjectDoesNothing) {
  load(kGroups);
  auto& g = the<TweenFadeGroup>("sleeper");
  find("hidden")->setActive(false);  // the parent: the object itself keeps its own flag
  the<engine::CanvasGroup>("sleeper").alpha = 0.6f;
  ASSERT_FALSE(find("sleeper")->activeInHierarchy());
  struct Case {
    const char* id;
    void (*act)(TweenFadeGroup&);
  };
  const Case cases[] = {
      {"Animate", [](TweenFadeGroup& t) { t.Animate(); }},
      {"FadeGroup(false)", [](TweenFadeGroup& t) { t.FadeGroup(false); }},
  };
  for (const Case& c : cases) {
    c.act(g);
    EXPECT_FALSE(isTweening("sleeper")) << c.id;
    // Half a second outlasts the 0.2 s duration, so a fade that had wrongly started would be
    // finished and visible in the alpha.
    stepTo(now() + 0.5);
    EXPECT_EQ(alpha("sleeper"), 0.6f) << c.id;
  }
  g.FadeGroup(true);  // a fade-in is not bound by the rule
  stepTo(now() + 0.25);
  EXPECT_EQ(alpha("sleeper"), 1.f);
}

TEST_F(MotionFadeGroupTest, FadeGroupIsNeverDelayed) {
  load(kGroups);
  auto& g = the<TweenFadeGroup>("manual");
  struct Case {
    const char* id;
    bool fadeIn;
    float halfway;
    float end;
  };
  // The fade-in runs from 0 although the group starts at 0.4: halfway reads 0.5, where a fade from
  // 0.4 would read about 0.7. The order matters, since the fade-out row follows on from the opaque
  // group.
  for (const Case& c : {Case{"in", true, 0.5f, 1.f}, Case{"out", false, 0.5f, 0.f}}) {
    g.FadeGroup(c.fadeIn);
    const double from = now();
    stepTo(from + 0.25);
    EXPECT_NEAR(alpha("manual"), c.halfway, 0.01f) << c.id;
    stepTo(from + 0.5);
    EXPECT_EQ(alpha("manual"), c.end) << c.id;
  }
  EXPECT_TRUE(find("manual")->activeSelf()) << "no inactiveOnTransparent: still shown";
  // Animate() applies the delay to single runs.
  g.Animate();
  const double from = now();
  stepTo(from + 1.9);
  EXPECT_EQ(alpha("manual"), 0.f) << "moved during the delay";
  // The alpha stays 0 through the 2 s delay, then the fade-out starts from 1, so a quarter second
  // into its 0.5 s it reads 0.5 again.
  stepTo(from + 2.25);
  EXPECT_NEAR(alpha("manual"), 0.5f, 0.01f);
  stepTo(from + 2.5);
  EXPECT_EQ(alpha("manual"), 0.f);
}

}  // namespace
