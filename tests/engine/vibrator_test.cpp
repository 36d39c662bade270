// The vibrator service: refused patterns, timed vibrations and pattern
// playback on the unscaled clock, as the backend's shakes.
#include "engine/vibrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "common/engine_fixture.h"
#include "engine/recorder.h"

namespace {

// Keeps every shake the engine asks of the backend, with its frame.
class ShakeSpy : public platform::HeadlessBackend {
 public:
  // The frame number lets the tests check when a shake began as well as how long it was asked to
  // last.
  struct Shake {
    std::int64_t frame;
    float seconds;
  };
  explicit ShakeSpy(engine::Engine& e) : engine_(e) {}
  void vibrate(float seconds) override { shakes.push_back({engine_.time().frameCount, seconds}); }
  std::vector<Shake> shakes;

 private:
  engine::Engine& engine_;
};

class VibratorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The engine takes ownership of the spy, so the raw pointer is fetched before the move and is
    // good for as long as the engine keeps this backend.
    auto s = std::make_unique<ShakeSpy>(engine);
    spy = s.get();
    engine.setBackend(std::move(s));
    backend = nullptr;  // replaced by the spy
    addScene("empty", R"({"objects":[]})");
    ASSERT_TRUE(start());
    step();
  }
  engine::Vibrator& vibrator() { return engine::Vibrator::of(engine); }
  std::vector<std::int64_t> shakeFrames() const {
    std::vector<std::int64_t> f;
    for (const auto& s : spy->shakes) f.push_back(s.frame);
    return f;
  }
  // Frames after the current one until `ms` of 1/60 s frames have passed.
  static std::int64_t framesFor(double ms) { return static_cast<std::int64_t>(std::ceil(ms / (1000.0 / 60.0))); }
  ShakeSpy* spy = nullptr;
};

TEST_F(VibratorTest, RefusesPatternsItCannotPlayWithOneLogLine) {
  struct Case {
    const char* id;
    std::vector<std::int64_t> pattern;
    int repeat;
    const char* logPart;  // null: accepted
  };
  // A valid repeat index lies inside the pattern, and -1 means play once. With two entries 2 is
  // one too many, with three it is the last entry, and an empty pattern accepts -1 alone.
  const Case cases[] = {
      {"negative wait", {-1, 100}, -1, "duration -1 ms at index 0 is negative"},
      {"negative vibration later on", {0, 100, 50, -5}, -1, "duration -5 ms at index 3"},
      {"repeat just past the end", {0, 100}, 2, "repeat index 2 is outside the pattern of 2"},
      {"repeat below -1", {0, 100}, -2, "repeat index -2"},
      {"repeat into an empty pattern", {}, 0, "repeat index 0 is outside the pattern of 0"},
      {"played once", {0, 100}, -1, nullptr},
      {"repeat from the first entry", {0, 100}, 0, nullptr},
      {"repeat from the last entry", {0, 100, 50}, 2, nullptr},
      {"empty, played once", {}, -1, nullptr},
      {"all zero", {0, 0, 0}, -1, nullptr},
  };
  for (const Case& c : cases) {
    // A pattern in progress shows whether a refusal leaves it alone.
    ASSERT_TRUE(vibrator().vibrate({1000, 1000}, 0)) << c.id;
    // The marks are taken after the background pattern has started, so that its own record is not
    // counted as one from the call under test.
    const std::size_t logBefore = engine.log().lines().size();
    const std::size_t eventsBefore = engine.recorder().events().size();
    spy->shakes.clear();

    const bool accepted = vibrator().vibrate(c.pattern, c.repeat);

    const auto lines = engine.log().since(logBefore);
    const auto events = engine.recorder().ofKind("vibrator.pattern", eventsBefore);
    ASSERT_EQ(events.size(), 1u) << c.id << ": every call is recorded once";
    EXPECT_EQ(events[0].fields["pattern"], nlohmann::json(c.pattern)) << c.id;
    EXPECT_EQ(events[0].fields["repeat"], c.repeat) << c.id;
    if (c.logPart) {
      EXPECT_FALSE(accepted) << c.id;
      ASSERT_EQ(lines.size(), 1u) << c.id;
      EXPECT_NE(lines[0].find(c.logPart), std::string::npos) << c.id << ": " << lines[0];
      EXPECT_EQ(events[0].fields.value("refused", false), true) << c.id;
      // A refusal is complete: it sends nothing to the backend and does not disturb what was
      // playing.
      EXPECT_TRUE(spy->shakes.empty()) << c.id;
      EXPECT_TRUE(vibrator().isPlayingPattern()) << c.id << ": the earlier pattern goes on";
    } else {
      EXPECT_TRUE(accepted) << c.id;
      EXPECT_TRUE(lines.empty()) << c.id << ": " << (lines.empty() ? "" : lines[0]);
      // The field is absent on success rather than false, so readers of the record should supply a
      // default.
      EXPECT_FALSE(events[0].fields.contains("refused")) << c.id;
    }
    // The static check and vibrate() must agree: an empty text means the pattern is accepted.
    EXPECT_EQ(engine::Vibrator::patternProblem(c.pattern, c.repeat).empty(), c.logPart == nullptr) << c.id;
    vibrator().cancel();
  }
}

TEST_F(VibratorTest, TimedVibrationShakesThatLongAndRefusesNegativeLengths) {
  struct Case {
    const char* id;
    // An optional is needed because the call without an argument is a separate overload with its
    // own length, not a special number of milliseconds.
    std::optional<std::int64_t> ms;  // none: the argument-less call
    bool shakes;
    float seconds;
  };
  // Zero is a valid length and still reaches the backend as a 0 second shake; refusal begins below
  // zero. Milliseconds become seconds, so 300 gives 0.3.
  const Case cases[] = {
      {"300 ms", 300, true, 0.3f},
      {"zero", 0, true, 0.f},
      {"no argument", std::nullopt, true, 0.25f},
      {"negative", -1, false, 0},
  };
  for (const Case& c : cases) {
    spy->shakes.clear();
    const std::size_t logBefore = engine.log().lines().size();
    const std::size_t eventsBefore = engine.recorder().events().size();
    if (c.ms)
      vibrator().vibrate(*c.ms);
    else
      vibrator().vibrate();
    const auto events = engine.recorder().ofKind("vibrator.vibrate", eventsBefore);
    ASSERT_EQ(events.size(), 1u) << c.id;
    EXPECT_EQ(engine.log().since(logBefore).size(), c.shakes ? 0u : 1u) << c.id;
    // No step comes before this, so a timed vibration has to reach the backend within the call
    // itself.
    ASSERT_EQ(spy->shakes.size(), c.shakes ? 1u : 0u) << c.id;
    if (c.shakes) {
      EXPECT_FLOAT_EQ(spy->shakes[0].seconds, c.seconds) << c.id;
    } else {
      EXPECT_EQ(events[0].fields.value("refused", false), true) << c.id;
    }
  }
}

TEST_F(VibratorTest, PatternAlternatesWaitsAndVibrationsThenEnds) {
  const std::int64_t start = engine.time().frameCount;
  // Even entries are waits and odd ones vibrations. The shakes start at 90 ms and at 90 + 200 +
  // 120 = 410 ms, and the whole pattern takes 710 ms, which is 43 frames.
  ASSERT_TRUE(vibrator().vibrate({90, 200, 120, 300}, -1));
  EXPECT_TRUE(spy->shakes.empty()) << "it opens with a wait";
  step(static_cast<int>(framesFor(710)) - 1);
  EXPECT_TRUE(vibrator().isPlayingPattern()) << "the last vibration has not run out";
  step();
  EXPECT_FALSE(vibrator().isPlayingPattern());
  ASSERT_EQ(spy->shakes.size(), 2u);
  EXPECT_EQ(spy->shakes[0].frame - start, framesFor(90));
  EXPECT_FLOAT_EQ(spy->shakes[0].seconds, 0.2f);
  // Frame 25, from 410 ms as a whole. Rounding each entry up by itself would give 6 + 12 + 8 = 26,
  // so this also shows that leftover time carries over between entries.
  EXPECT_EQ(spy->shakes[1].frame - start, framesFor(410));
  EXPECT_FLOAT_EQ(spy->shakes[1].seconds, 0.3f);
}

TEST_F(VibratorTest, RepeatIndexLoopsUntilCancelled) {
  struct Case {
    const char* id;
    int repeat;
    std::vector<double> startsMs;  // vibration starts within the first 470 ms
  };
  // Repeating from 0 replays the wait, so starts are 140 ms apart. Repeating from 1 goes straight
  // back to the vibration, 100 ms apart: the index decides whether an entry is a wait, not how
  // many entries have been played.
  const Case cases[] = {
      {"from the wait", 0, {40, 180, 320, 460}},
      {"from the vibration", 1, {40, 140, 240, 340, 440}},
  };
  for (const Case& c : cases) {
    spy->shakes.clear();
    const std::int64_t start = engine.time().frameCount;
    ASSERT_TRUE(vibrator().vibrate({40, 100}, c.repeat)) << c.id;
    // 470 ms is 29 frames, just past the last expected starts at 460 and 440 ms and before the
    // next ones at 600 and 540.
    step(static_cast<int>(framesFor(470)));
    std::vector<std::int64_t> want;
    for (double ms : c.startsMs) want.push_back(start + framesFor(ms));
    EXPECT_EQ(shakeFrames(), want) << c.id;
    EXPECT_TRUE(vibrator().isPlayingPattern()) << c.id;

    vibrator().cancel();
    EXPECT_FALSE(vibrator().isPlayingPattern()) << c.id;
    const std::size_t shakes = spy->shakes.size();
    // 60 frames are about a second, several rounds of either loop, so a pattern that went on would
    // show up.
    step(60);
    EXPECT_EQ(spy->shakes.size(), shakes) << c.id;
  }
  EXPECT_EQ(engine.recorder().ofKind("vibrator.cancel").size(), 2u);
}

TEST_F(VibratorTest, PatternEdgesStartAtOnceSurvivePausesAndGiveWayToNewCalls) {
  ASSERT_TRUE(vibrator().vibrate({0, 150, 1000, 150}, -1));
  ASSERT_EQ(spy->shakes.size(), 1u) << "a zero wait vibrates at once";
  EXPECT_EQ(spy->shakes[0].frame, engine.time().frameCount);

  // Game time stands still; the vibration does not.
  engine.time().timeScale = 0;
  // The second vibration starts after 0 + 150 + 1000 = 1150 ms. The extra frame keeps the check
  // clear of rounding at that boundary.
  step(static_cast<int>(framesFor(1150)) + 1);
  EXPECT_EQ(spy->shakes.size(), 2u);
  engine.time().timeScale = 1;

  ASSERT_TRUE(vibrator().vibrate({500, 100}, 0));
  vibrator().vibrate(50);
  EXPECT_FALSE(vibrator().isPlayingPattern()) << "a timed vibration replaces the pattern";

  // A repeating tail of zero-length entries must not hold up the frame.
  ASSERT_TRUE(vibrator().vibrate({0, 0}, 0));
  step(3);
  // Such a loop takes up no time, so it has no end of its own and counts as playing until it is
  // cancelled.
  EXPECT_TRUE(vibrator().isPlayingPattern());
  vibrator().cancel();
}

TEST_F(VibratorTest, OneServicePerEngine) {
  EXPECT_EQ(&engine::Vibrator::of(engine), &engine::Vibrator::of(engine));
  EXPECT_TRUE(vibrator().hasVibrator());
}

}  // namespace
