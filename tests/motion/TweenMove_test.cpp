// TweenMove over a real scene: the sequence timing (delays and durations
// summed), departure and arrival actions, localRelative applied once, the
// loop that restarts from where the last movement ended, MoveObject's index
// rules, and disabling mid-sequence.
#include "motion/TweenMove.h"

#include <algorithm>
#include <vector>

#include "motion_fixture.h"

namespace {

using engine::Vec3;

// These tests step a scene with two movers and compare local positions with a worked-out
// timetable. The looping "mover" starts on load and reports its actions to the probe, whose
// recorded times show when each one fired. The "manual" object has no onEnable, so it moves only
// through MoveObject(). Expected positions rely on stepping forward from the load or from a noted
// time.
class MotionMoverTest : public testing_support::MotionTest {
 protected:
  Vec3 pos(const std::string& object) { return find(object)->transform().localPosition(); }
  void expectAt(const std::string& object, const Vec3& want, const std::string& id) {
    const Vec3 p = pos(object);
    EXPECT_NEAR(p.x, want.x, 1e-3f) << id << " at " << now();
    EXPECT_NEAR(p.y, want.y, 1e-3f) << id << " at " << now();
    EXPECT_NEAR(p.z, want.z, 1e-3f) << id << " at " << now();
  }
};

// End positions are offsets from (1, 0, 0): absolute (2,0,0), (2,1,0), (1,1,0).
// m0: wait 0.25, move 0.25 -> 0.75; m1: move 0.75 -> 1.25; m2: wait 0.25, move 1.5 -> 2.0.
constexpr const char* kMover = R"(
  {"id":"mover","components":[{"type":"TweenMove","onEnable":true,"loop":true,"localRelative":true,
    "startingPosition":[1,0,0],
    "actionOnTargetFound":[{"target":"probe","component":"MotionProbe","method":"Mark","arg":"found"}],
    "movements":[
      {"endPosition":[1,0,0],"duration":0.5,"delay":0.25,
       "action":[{"target":"probe","component":"MotionProbe","method":"Mark","arg":"m0 leaves"}]},
      {"endPosition":[1,1,0],"duration":0.5,"actionOnArrival":true,
       "action":[{"target":"probe","component":"MotionProbe","method":"Mark","arg":"m1 arrives"}]},
      {"endPosition":[0,1,0],"duration":0.5,"delay":0.25}]}]},
  {"id":"manual","position":[5,5,5],"components":[{"type":"TweenMove","startingPosition":[0,0,0],
    "movements":[{"endPosition":[1,0,0],"duration":0.5},{"endPosition":[0,2,0],"duration":0.5}]}]}
)";

TEST_F(MotionMoverTest, SequenceTimingAndLoopWithoutReturningToStart) {
  load(kMover);
  struct Check {
    const char* id;
    double at;
    Vec3 want;
  };
  // The rows must stay in ascending time, because stepTo() does nothing for a time already passed.
  // One pass lasts 2 s, so the second pass repeats the timing 2 s later. Its first leg runs from
  // (1,1,0), where m2 ended, to (2,0,0), which puts the midpoint at (1.5,0.5,0); a return to the
  // start would give (1.5,0,0).
  const Check checks[] = {
      {"enabling puts it at startingPosition", 0, {1, 0, 0}},
      {"m0 waits its delay", 0.2, {1, 0, 0}},
      {"m0 halfway", 0.5, {1.5f, 0, 0}},
      {"m0 arrived", 0.75, {2, 0, 0}},
      {"m1 halfway", 1.0, {2, 0.5f, 0}},
      {"m1 arrived", 1.25, {2, 1, 0}},
      {"m2 waits its delay", 1.45, {2, 1, 0}},
      {"m2 halfway", 1.75, {1.5f, 1, 0}},
      {"m2 arrived", 2.0, {1, 1, 0}},
      {"loop waits m0's delay where m2 ended", 2.2, {1, 1, 0}},
      {"loop m0 halfway from m2's end", 2.5, {1.5f, 0.5f, 0}},
      {"loop m0 arrived", 2.75, {2, 0, 0}},
      {"second loop m1 arrived", 3.25, {2, 1, 0}},
  };
  for (const Check& c : checks) {
    stepTo(c.at);
    expectAt("mover", c.want, c.id);
  }
  // The counts must match too, so a missing or repeated action fails even when the other times
  // fit. The tolerance is one and a half frames, because actions fire on whole frames.
  const auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - want[i]) > 1.5 / 60) return false;
    return true;
  };
  EXPECT_TRUE(near(probe().timesOf("m0 leaves"), {0.25, 2.25})) << "departure actions fire after the delay";
  EXPECT_TRUE(near(probe().timesOf("m1 arrives"), {1.25, 3.25})) << "arrival actions fire at the end of the move";
  // The sequence has begun its second pass by now, so a single mark ties this action to enabling
  // and not to each loop.
  EXPECT_EQ(probe().timesOf("found").size(), 1u);
}

TEST_F(MotionMoverTest, DisablingMidSequenceJumpsHomeAndStartsNothingLater) {
  load(kMover);
  auto& mover = the<TweenMove>("mover");
  stepTo(1.0);  // m1 in flight
  mover.setEnabled(false);
  expectAt("mover", {1, 0, 0}, "at once");
  EXPECT_FALSE(isTweening("mover"));
  // Counted after disabling, so the marks from the part that did run are included and only later
  // ones can change the number. Stepping to 5 s leaves time for two whole passes.
  const std::size_t marks = probe().marks.size();
  stepTo(5);
  expectAt("mover", {1, 0, 0}, "later");
  EXPECT_EQ(probe().marks.size(), marks) << "a movement or action ran after disabling";

  // Enabling again replays from the start; the offsets were applied only once.
  mover.setEnabled(true);
  // The second mark is there before any further step, so enabling itself fires the action.
  EXPECT_EQ(probe().timesOf("found").size(), 2u);
  // The authored offset (1,0,0) plus the start (1,0,0) gives (2,0,0); applying it a second time
  // would give (3,0,0).
  EXPECT_EQ(mover.movements[0].endPosition, (Vec3{2, 0, 0}));
  const double from = now();
  stepTo(from + 0.75);
  expectAt("mover", {2, 0, 0}, "replayed m0");
}

TEST_F(MotionMoverTest, MoveObjectByIndex) {
  load(kMover);
  auto& manual = the<TweenMove>("manual");
  // No onEnable: enabling only placed it at its startingPosition.
  expectAt("manual", {0, 0, 0}, "enabled");
  // One second is enough for both 0.5 s movements, so a sequence that had started would show at
  // (0,2,0).
  stepTo(1);
  expectAt("manual", {0, 0, 0}, "no sequence");

  struct Case {
    const char* id;
    int index;
    Vec3 after;  // one second later
  };
  // The list holds two movements, so 2 is the first index past its end, 1 runs the last movement
  // alone and -1 runs them all.
  const Case cases[] = {
      {"past the list: nothing", 2, {0, 0, 0}},
      {"far past the list: nothing", 40, {0, 0, 0}},
      {"one movement only", 1, {0, 2, 0}},
      {"the whole list, in order", -1, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    // Each case needs this reset, as the one before it may have left the object at (0,2,0).
    find("manual")->transform().setLocalPosition({0, 0, 0});
    manual.MoveObject(c.index);
    stepTo(now() + 0.5);
    if (c.index == -1) expectAt("manual", {1, 0, 0}, std::string(c.id) + ", first leg");
    stepTo(now() + 0.5);
    expectAt("manual", c.after, c.id);
    // The extra second would reveal a further movement or a repeat of the list.
    stepTo(now() + 1);
    expectAt("manual", c.after, std::string(c.id) + " (and no more)");
  }
}

}  // namespace
