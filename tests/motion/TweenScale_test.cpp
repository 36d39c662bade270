// TweenScale: the looping pulse with its delay before every leg, the
// alternation of single runs, the rest scale captured at creation, and
// repeatOnDisable snapping back.
#include "motion/TweenScale.h"

#include "motion_fixture.h"

namespace {

using engine::Vec3;

// Two tests cover the looping pulse and the single runs of TweenScale by reading the transform's
// local scale at set times. The "pulse" object starts on load and is checked against a timetable,
// then disabled partway through a leg. The "crate" object moves only when Animate() is called,
// each call continuing from the direction the last one left.
class MotionScaleTest : public testing_support::MotionTest {
 protected:
  float sx(const std::string& object) { return find(object)->transform().localScale().x; }
};

constexpr const char* kScalers = R"(
  {"id":"pulse","components":[{"type":"TweenScale","endScale":[1.2,1.2,1.2],"duration":0.5,"delay":0.5,
    "loop":true,"startOnEnable":true,"repeatOnDisable":true}]},
  {"id":"crate","scale":[2,2,2],"components":[{"type":"TweenScale","endScale":[3,3,3],"duration":0.25}]}
)";

TEST_F(MotionScaleTest, LoopingPulseWaitsBeforeEveryLegAndSnapsBackOnDisable) {
  load(kScalers);
  struct Check {
    const char* id;
    double at;
    float scale;
  };
  // Each leg is a 0.5 s wait and a 0.5 s change, so a full pulse takes 2 s. Growth runs from 0.5
  // to 1.0 s, passing 1.1 at 0.75 s.
  const Check checks[] = {
      {"waits", 0.45, 1.f},         {"grows", 0.75, 1.1f},       {"grown", 1.0, 1.2f},
      {"waits at the top", 1.45, 1.2f}, {"shrinks", 1.75, 1.1f}, {"shrunk", 2.0, 1.f},
      {"waits again", 2.45, 1.f},   {"grows again", 2.75, 1.1f},
  };
  for (const Check& c : checks) {
    stepTo(c.at);
    EXPECT_NEAR(sx("pulse"), c.scale, 0.01f) << c.id << " at " << now();
  }
  auto& s = the<TweenScale>("pulse");
  EXPECT_EQ(s.initialScale, (Vec3{1, 1, 1}));
  // The pulse is at about 1.1 here, halfway through growing, so the exact 1 that follows shows a
  // snap and not a finished leg.
  s.setEnabled(false);
  EXPECT_EQ(find("pulse")->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(s.atEndScale);
  stepTo(now() + 2);
  EXPECT_EQ(find("pulse")->transform().localScale(), (Vec3{1, 1, 1})) << "the pulse went on after disabling";
}

TEST_F(MotionScaleTest, SingleRunsAlternateAroundTheScaleOfCreation) {
  load(kScalers);
  auto& s = the<TweenScale>("crate");
  EXPECT_EQ(s.initialScale, (Vec3{2, 2, 2}));
  struct Case {
    const char* id;
    Vec3 before;  // set by other code first
    Vec3 after;
  };
  // In the second row other code has set the scale to 5, yet the run must end at 2, the captured
  // initialScale.
  const Case cases[] = {
      {"to endScale", {2, 2, 2}, {3, 3, 3}},
      {"back to the creation scale, not to a later one", {5, 5, 5}, {2, 2, 2}},
      {"to endScale again", {2, 2, 2}, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    find("crate")->transform().setLocalScale(c.before);
    s.Animate();
    stepTo(now() + 0.25);
    EXPECT_EQ(find("crate")->transform().localScale(), c.after) << c.id;
  }
  // Disabling without repeatOnDisable leaves scale and direction alone.
  s.setEnabled(false);
  EXPECT_EQ(find("crate")->transform().localScale(), (Vec3{3, 3, 3}));
  // Three runs, an odd number, leave the crate at endScale, and the flag still says so after
  // disabling.
  EXPECT_TRUE(s.atEndScale);
}

}  // namespace
