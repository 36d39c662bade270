// TweenFader over a real scene: the start-on-enable colour, single fades with
// their delay, the endless loop and its random pauses, firstTimeOnly,
// inactiveOnTransparent, repeatOnDisable and the control operations.
#include "motion/TweenFader.h"

#include <algorithm>
#include <vector>

#include "motion_fixture.h"

namespace {

using FadeStyle = CustomTween::FadeStyle;

class MotionFaderTest : public testing_support::MotionTest {
 protected:
  float alpha(const std::string& object) { return the<engine::Image>(object).color.a; }
};

// Every fader sits on its own object with a red image; the rows below are
// checkpoints of one shared timeline (seconds since the scene loaded).
constexpr const char* kFaders = R"(
  {"id":"single","components":[{"type":"Image","color":[1,0,0,1]},
    {"type":"TweenFader","fadeStyle":"FadeIn","startOnEnable":true,"duration":0.5,"delay":0.25}]},
  {"id":"looper","components":[{"type":"Image","color":[1,0,0,1]},
    {"type":"TweenFader","fadeStyle":"FadeOut","startOnEnable":true,"loop":true,"duration":0.5,"delay":1}]},
  {"id":"hider","components":[{"type":"Image","color":[1,0,0,1]},
    {"type":"TweenFader","fadeStyle":"FadeOut","startOnEnable":true,"duration":0.3,"inactiveOnTransparent":true}]},
  {"id":"keeper","components":[{"type":"Image","color":[1,0,0,1]},
    {"type":"TweenFader","fadeStyle":"FadeOut","startOnEnable":true,"duration":0.3}]},
  {"id":"idle","components":[{"type":"Image","color":[1,0,0,0.7]},
    {"type":"TweenFader","fadeStyle":"FadeIn","duration":0.3}]}
)";

TEST_F(MotionFaderTest, TimelineOfSingleAndLoopedFades) {
  load(kFaders);
  struct Check {
    const char* id;
    const char* object;
    double at;
    float alpha;
    bool active;
  };
  std::vector<Check> checks = {
      {"fade-in starts transparent", "single", 0, 0.f, true},
      {"fade-in waits its delay", "single", 0.24, 0.f, true},
      {"fade-in halfway", "single", 0.5, 0.5f, true},
      {"fade-in done", "single", 0.75, 1.f, true},
      {"loop starts opaque and ignores delay", "looper", 0.25, 0.5f, true},
      {"loop out", "looper", 0.5, 0.f, true},
      {"loop back in without pause", "looper", 0.75, 0.5f, true},
      {"loop in", "looper", 1.0, 1.f, true},
      {"loop out again", "looper", 1.25, 0.5f, true},
      {"fade-out with inactiveOnTransparent hides", "hider", 0.3, 0.f, false},
      {"fade-out without it stays shown", "keeper", 0.3, 0.f, true},
      {"no startOnEnable: colour untouched", "idle", 1.3, 0.7f, true},
  };
  std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });
  for (const Check& c : checks) {
    stepTo(c.at);
    EXPECT_NEAR(alpha(c.object), c.alpha, 0.02f) << c.id << " at " << now();
    EXPECT_EQ(find(c.object)->activeSelf(), c.active) << c.id;
  }
  const engine::Color rgb = the<engine::Image>("single").color;
  EXPECT_EQ(rgb.r, 1.f);
  EXPECT_EQ(rgb.g, 0.f);
  EXPECT_EQ(the<TweenFader>("single").fadeStyle, FadeStyle::FadeOut) << "each Animate() flips the direction";

  // The next Animate() of the single fader fades it out, after its delay.
  the<TweenFader>("single").Animate();
  const double from = now();
  stepTo(from + 0.24);
  EXPECT_EQ(alpha("single"), 1.f);
  stepTo(from + 0.75);
  EXPECT_EQ(alpha("single"), 0.f);
  EXPECT_TRUE(find("single")->activeSelf());

  // Disabling stops the loop where it is.
  the<TweenFader>("looper").setEnabled(false);
  const float held = alpha("looper");
  stepTo(now() + 2);
  EXPECT_EQ(alpha("looper"), held);
  EXPECT_FALSE(isTweening("looper"));
}

TEST_F(MotionFaderTest, RandomPausesBetweenLoopedFadesStayWithinBounds) {
  load(R"({"id":"blink","components":[{"type":"Image"},
    {"type":"TweenFader","fadeStyle":"FadeOut","startOnEnable":true,"loop":true,"duration":0.2,
     "randomizeDelay":true,"minMaxRandom":[1,3]}]})");
  // A pause is a run of frames resting exactly on 0 or 1 (a fade lands exactly).
  std::vector<double> pauses;
  double restingSince = -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    step();
    const float a = alpha("blink");
    const bool resting = a == 0.f || a == 1.f;
    if (resting && restingSince < 0) restingSince = now();
    if (!resting && restingSince >= 0) {
      pauses.push_back(now() - restingSince);
      restingSince = -1;
    }
  }
  ASSERT_GE(pauses.size(), 8u);
  double shortest = 10, longest = 0;
  for (double p : pauses) {
    // The pause ends in the frame the next fade starts, so it reads up to two frames long.
    EXPECT_GE(p, 1.0 - 1e-6) << "pause of " << p << " s";
    EXPECT_LE(p, 3.0 + 2.0 / 60 + 1e-6) << "pause of " << p << " s";
    shortest = std::min(shortest, p);
    longest = std::max(longest, p);
  }
  EXPECT_GT(longest - shortest, 0.5) << "the pauses do not vary";

  // Disabled during a pause, the fader stays still: the pause does not restart it.
  while (!(alpha("blink") == 0.f || alpha("blink") == 1.f)) step();
  step();
  the<TweenFader>("blink").setEnabled(false);
  const float held = alpha("blink");
  int changed = 0;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    step();
    changed += alpha("blink") != held;
  }
  EXPECT_EQ(changed, 0) << "frames that moved after disabling";
}

TEST_F(MotionFaderTest, FirstTimeOnlyAnimatesOnlyAtTheFirstEnabling) {
  load(R"({"id":"once","components":[{"type":"Image"},
    {"type":"TweenFader","fadeStyle":"FadeIn","startOnEnable":true,"duration":0.2,"firstTimeOnly":true}]},
    {"id":"every","components":[{"type":"Image"},
    {"type":"TweenFader","fadeStyle":"FadeIn","startOnEnable":true,"duration":0.2}]})");
  stepTo(0.5);
  struct Case {
    const char* object;
    bool secondAnimates;
  };
  for (const Case& c : {Case{"once", false}, Case{"every", true}}) {
    EXPECT_EQ(alpha(c.object), 1.f) << c.object << ": the first enabling fades in";
    auto& fader = the<TweenFader>(c.object);
    EXPECT_FALSE(fader.first) << c.object;
    fader.setEnabled(false);
    fader.setEnabled(true);  // the next direction is FadeOut, so the colour is set to alpha 1
    EXPECT_EQ(isTweening(c.object), c.secondAnimates) << c.object;
    stepTo(now() + 0.5);
    EXPECT_EQ(alpha(c.object), c.secondAnimates ? 0.f : 1.f) << c.object;
    EXPECT_TRUE(find(c.object)->activeSelf()) << c.object;
  }
}

TEST_F(MotionFaderTest, RepeatOnDisableRestoresColourAndDirection) {
  load(R"({"id":"f","components":[{"type":"Image","color":[0,1,0,1]},
    {"type":"TweenFader","fadeStyle":"FadeIn","startOnEnable":true,"duration":1,"repeatOnDisable":true}]})");
  stepTo(0.5);
  auto& fader = the<TweenFader>("f");
  EXPECT_EQ(fader.fadeStyle, FadeStyle::FadeOut);
  fader.setEnabled(false);
  EXPECT_EQ(the<engine::Image>("f").color, (engine::Color{0, 1, 0, 0}));
  EXPECT_EQ(fader.fadeStyle, FadeStyle::FadeIn);
  stepTo(2);
  EXPECT_EQ(alpha("f"), 0.f);
  fader.setEnabled(true);  // replays the authored fade-in
  stepTo(3.1);
  EXPECT_EQ(alpha("f"), 1.f);
}

TEST_F(MotionFaderTest, ResetFaderAndFadeObjectOut) {
  load(R"({"id":"f","components":[{"type":"Image"},
    {"type":"TweenFader","fadeStyle":"FadeIn","startOnEnable":true,"duration":0.4,"delay":2,
     "inactiveOnTransparent":true}]})");
  auto& fader = the<TweenFader>("f");
  stepTo(1);
  fader.ResetFader();  // cancels the pending fade-in
  EXPECT_EQ(fader.fadeStyle, FadeStyle::FadeOut);
  EXPECT_EQ(alpha("f"), 0.f);
  stepTo(3);
  EXPECT_EQ(alpha("f"), 0.f) << "the cancelled fade-in ran";

  the<engine::Image>("f").color.a = 1;
  fader.FadeObjectOut();  // no start delay; the direction is kept
  stepTo(3.2);
  EXPECT_NEAR(alpha("f"), 0.5f, 0.03f);
  stepTo(3.45);
  EXPECT_FALSE(find("f")->activeSelf());
  EXPECT_EQ(fader.fadeStyle, FadeStyle::FadeOut);
}

TEST_F(MotionFaderTest, MissingImageIsReportedOnceAndNothingMoves) {
  load(R"({"id":"bare","components":[{"type":"TweenFader","startOnEnable":true,"duration":0.2}]})");
  auto& fader = the<TweenFader>("bare");
  fader.Animate();
  fader.FadeObjectOut();
  step(30);
  const std::string log = logText();
  const auto first = log.find("TweenFader on \"bare\": no Image");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("TweenFader on \"bare\"", first + 1), std::string::npos) << "reported twice:\n" << log;
}

}  // namespace
