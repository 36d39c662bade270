// TweenFill: enabling restores the fill of creation, Animate() alternates
// filling and emptying from the current amount after the delay, FillIn and
// FillOut leave the direction alone, the loop swings, disabling freezes it.
#include "motion/TweenFill.h"

#include "motion_fixture.h"

namespace {

using FadeStyle = CustomTween::FadeStyle;

class MotionFillTest : public testing_support::MotionTest {
 protected:
  float fill(const std::string& object) { return the<engine::Image>(object).fillAmount(); }
};

constexpr const char* kFills = R"(
  {"id":"bar","components":[{"type":"Image","imageType":"Filled","fillAmount":0.3},
    {"type":"TweenFill","duration":0.5,"delay":0.1}]},
  {"id":"loader","components":[{"type":"Image","imageType":"Filled","fillAmount":0},
    {"type":"TweenFill","duration":0.5,"loop":true,"startOnEnable":true}]}
)";

TEST_F(MotionFillTest, AnimateAlternatesFromTheCurrentFill) {
  load(kFills);
  auto& f = the<TweenFill>("bar");
  EXPECT_EQ(f.startFill, 0.3f);
  // Enabling again puts the fill back to its value at creation.
  f.setEnabled(false);
  the<engine::Image>("bar").setFillAmount(0.9f);
  f.setEnabled(true);
  EXPECT_EQ(fill("bar"), 0.3f);

  struct Step {
    const char* id;
    void (*act)(TweenFill&);
    float start;
    float halfway;  // 0.35 s later: 0.1 delay + half of 0.5
    float end;      // 0.6 s later
    FadeStyle next;
  };
  const Step steps[] = {
      {"fills from 0.3 to 1", [](TweenFill& t) { t.Animate(); }, 0.3f, 0.65f, 1.f, FadeStyle::FadeOut},
      {"then empties", [](TweenFill& t) { t.Animate(); }, 1.f, 0.5f, 0.f, FadeStyle::FadeIn},
      {"FillIn keeps the direction", [](TweenFill& t) { t.FillIn(); }, 0.f, 0.5f, 1.f, FadeStyle::FadeIn},
      {"FillOut keeps it too", [](TweenFill& t) { t.FillOut(); }, 1.f, 0.5f, 0.f, FadeStyle::FadeIn},
  };
  for (const Step& s : steps) {
    s.act(f);
    EXPECT_EQ(f.initialFillStyle, s.next) << s.id;
    const double from = now();
    stepTo(from + 0.08);
    EXPECT_EQ(fill("bar"), s.start) << s.id << ": moved in the delay";
    stepTo(from + 0.35);
    EXPECT_NEAR(fill("bar"), s.halfway, 0.01f) << s.id;
    stepTo(from + 0.6);
    EXPECT_EQ(fill("bar"), s.end) << s.id;
  }
}

TEST_F(MotionFillTest, LoopSwingsUntilDisabled) {
  load(kFills);
  struct Check {
    double at;
    float fill;
  };
  for (const Check& c : {Check{0.25, 0.5f}, Check{0.5, 1.f}, Check{0.75, 0.5f}, Check{1.0, 0.f}, Check{1.25, 0.5f}}) {
    stepTo(c.at);
    EXPECT_NEAR(fill("loader"), c.fill, 0.01f) << "at " << c.at;
  }
  EXPECT_EQ(the<TweenFill>("loader").initialFillStyle, FadeStyle::FadeOut);
  the<TweenFill>("loader").setEnabled(false);
  const float held = fill("loader");
  stepTo(3);
  EXPECT_EQ(fill("loader"), held);
}

}  // namespace
