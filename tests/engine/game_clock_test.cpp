// The clock of recorded runs: it starts where it is told and moves with the
// game's unscaled time, so a timestamp the game stores is the same in every
// replay; clock moves and sets still work on top of it. The headless
// backend tells its listener of each scripted input, whoever scripts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_fixture.h"

namespace {

constexpr std::int64_t kStart = 639'028'656'000'000'000;  // 2026-01-01 12:00
constexpr std::int64_t kSecond = engine::App::kTicksPerSecond;

class GameClockTest : public testing_support::EngineTest {
 protected:
  // Frame times are floats: a few ticks of rounding over a second of frames.
  void expectClock(std::int64_t ticks) {
    EXPECT_NEAR(static_cast<double>(engine.app().localTicks() - ticks), 0.0, 100.0);
  }
};

TEST_F(GameClockTest, FollowsUnscaledGameTimeFromItsStart) {
  engine.app().followGameTime(kStart);
  EXPECT_EQ(engine.app().localTicks(), kStart);
  engine.time().timeScale = 0;  // a paused game: the player's clock still runs
  step(60);
  expectClock(kStart + kSecond);
  engine.app().advanceClock(3600 * kSecond);
  step(30);
  expectClock(kStart + 3601 * kSecond + kSecond / 2);
  engine.app().setClock(kStart);
  EXPECT_EQ(engine.app().localTicks(), kStart);
  step(6);
  expectClock(kStart + kSecond / 10);
}

class Listener : public platform::ScriptListener {
 public:
  void pointerScripted(bool held) override { seen.push_back(held ? "press" : "release"); }
  void positionScripted(engine::Vec2 p) override {
    seen.push_back("at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
  void backScripted() override { seen.push_back("back"); }
  std::vector<std::string> seen;
};

TEST_F(GameClockTest, TheHeadlessBackendTellsItsListenerOfEveryScriptedInput) {
  Listener listener;
  backend->setListener(&listener);
  engine::Backend& b = engine.backend();
  b.scriptPointerPosition({10, 20});
  b.scriptPointer(true);
  b.scriptPointer(false);
  b.scriptBack();
  backend->setListener(nullptr);
  b.scriptBack();
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"at 10,20", "press", "release", "back"}));
  // The input still reaches the engine.
  step();
  EXPECT_TRUE(engine.input().backDownThisFrame);
}

}  // namespace
