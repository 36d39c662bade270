// TweenFadeText: invisible from creation, fades with no start delay in its
// fixed direction, a fade-out first jumps to opaque, ping-pong loops, and the
// hide and restore rules.
#include "motion/TweenFadeText.h"

#include <algorithm>
#include <vector>

#include "motion_fixture.h"

namespace {

// One test runs all the text faders on a single timeline, reading the label's alpha and the
// object's active flag at chosen times. It first checks the state straight after loading, then the
// timed table, and last what disabling does to a running loop and to a fade in progress. The later
// parts continue from the time the table ends at.
class MotionFadeTextTest : public testing_support::MotionTest {
 protected:
  float alpha(const std::string& object) { return the<engine::Label>(object).color.a; }
};

// The delay of 3 s on "in" lies far beyond its checks, so being opaque at 0.5 s proves the delay
// is ignored. The objects "out" and "outShown" differ only in inactiveOnTransparent.
constexpr const char* kTexts = R"(
  {"id":"quiet","components":[{"type":"Label","color":[0.2,0.4,0.6,1]},{"type":"TweenFadeText","duration":0.5}]},
  {"id":"in","components":[{"type":"Label"},
    {"type":"TweenFadeText","fadeStyle":"FadeIn","startOnEnable":true,"duration":0.5,"delay":3}]},
  {"id":"out","components":[{"type":"Label"},
    {"type":"TweenFadeText","fadeStyle":"FadeOut","startOnEnable":true,"duration":0.5,"inactiveOnTransparent":true}]},
  {"id":"outShown","components":[{"type":"Label"},
    {"type":"TweenFadeText","fadeStyle":"FadeOut","startOnEnable":true,"duration":0.5}]},
  {"id":"pulse","components":[{"type":"Label"},
    {"type":"TweenFadeText","fadeStyle":"FadeOut","startOnEnable":true,"loop":true,"duration":0.5,
     "inactiveOnTransparent":true,"repeatOnDisable":true}]}
)";

TEST_F(MotionFadeTextTest, TimelineOfTheTextFaders) {
  load(kTexts);
  // Right after the load, before any tween step: every label is transparent.
  for (const char* o : {"quiet", "in", "out", "outShown", "pulse"}) EXPECT_EQ(alpha(o), 0.f) << o;
  const engine::Color quiet = the<engine::Label>("quiet").color;
  EXPECT_EQ(quiet, (engine::Color{0.2f, 0.4f, 0.6f, 0})) << "the colour is kept, only alpha is cleared";
  // The captured colour is the one already cleared, so restoring it gives a transparent label and
  // not the authored alpha of 1.
  EXPECT_EQ(the<TweenFadeText>("quiet").initialColor, quiet);

  struct Check {
    const char* id;
    const char* object;
    double at;
    float alpha;
    bool active;
  };
  // One frame is 1/60 s of a 0.5 s fade, or 1/30 of the way, so the first row expects 1 - 1/30,
  // about 0.967.
  std::vector<Check> checks = {
      {"fade-out jumps to opaque first", "out", 1.0 / 60, 1.f - 1.f / 30, true},
      {"fade-in ignores delay", "in", 0.25, 0.5f, true},
      {"fade-in done", "in", 0.5, 1.f, true},
      {"fade-out halfway", "out", 0.25, 0.5f, true},
      {"fade-out hides at the end", "out", 0.5, 0.f, false},
      {"fade-out without the flag stays", "outShown", 0.5, 0.f, true},
      {"loop falls", "pulse", 0.25, 0.5f, true},
      {"loop bottom does not hide", "pulse", 0.5, 0.f, true},
      {"loop rises", "pulse", 0.75, 0.5f, true},
      {"loop top", "pulse", 1.0, 1.f, true},
      {"not animated stays invisible", "quiet", 1.0, 0.f, true},
  };
  // stepTo() cannot go back, so the rows, grouped by story, must be put in time order. The stable
  // sort keeps rows that share a time in their written order.
  std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });
  for (const Check& c : checks) {
    stepTo(c.at);
    EXPECT_NEAR(alpha(c.object), c.alpha, 0.01f) << c.id << " at " << now();
    EXPECT_EQ(find(c.object)->activeSelf(), c.active) << c.id;
  }
  EXPECT_EQ(the<TweenFadeText>("in").fadeStyle, CustomTween::FadeStyle::FadeIn) << "the direction never changes";

  // repeatOnDisable: the loop stops and the label is transparent again.
  stepTo(1.25);
  // At 1.25 s the loop is halfway down from its top at 1.0 s, so a zero alpha right after
  // disabling comes from the restore and not from the fade.
  the<TweenFadeText>("pulse").setEnabled(false);
  EXPECT_EQ(alpha("pulse"), 0.f);
  stepTo(2);
  EXPECT_EQ(alpha("pulse"), 0.f);
  // Without it, disabling just stops the fade where it is.
  the<TweenFadeText>("in").Animate();
  // The fade restarted at 2 s is half done here, and without the disabling it would end at 2.5 s,
  // well before the last check at 3 s.
  stepTo(2.25);
  the<TweenFadeText>("in").setEnabled(false);
  const float held = alpha("in");
  EXPECT_GT(held, 0.f);
  EXPECT_LT(held, 1.f);
  stepTo(3);
  EXPECT_EQ(alpha("in"), held);
}

}  // namespace
