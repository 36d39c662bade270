// The menu chest: the countdown text and tick arithmetic, the stored time of
// the last opening (and bad values of it), and the ready -> opened ->
// waiting -> ready cycle against the local clock.
#include "shop/ButtonTimerScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "motion/TweenRotate.h"
#include "state/GameManager.h"

namespace {

using Chest = ButtonTimerScript;
constexpr std::int64_t kTicksPerSecond = engine::App::kTicksPerSecond;
// The clock counts in ticks, 10000 to the millisecond. The value is only a fixed starting point
// from which the tests measure.
constexpr std::uint64_t kNoon = 638'700'000'000'000'000ULL;  // some day in 2025

TEST(ChestText, CountdownReadsHoursMinutesAndSeconds) {
  struct Case {
    const char* id;
    float secondsLeft;
    const char* want;
  };
  // Fractions are dropped, not rounded: 59.7 reads 0:00:59. Hours are neither padded nor wrapped
  // at a day, so 360000 / 3600 gives 100:00:00, while minutes and seconds keep two digits, as in
  // 7509.4 s giving 2:05:09.
  const Case cases[] = {
      {"just under a minute", 59.7f, "0:00:59"},
      {"a fifth of a second over an hour", 3600.2f, "1:00:00"},
      {"a hundred hours", 360000.f, "100:00:00"},
      {"2 h 5 min 9.4 s", 2 * 3600 + 5 * 60 + 9.4f, "2:05:09"},
      {"half a second after opening", 14399.5f, "3:59:59"},
      {"nothing left", 0.f, "0:00:00"},
      {"ten minutes", 600.f, "0:10:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Chest::TimerText(c.secondsLeft), c.want) << c.id;
}

// Both times are unsigned, so a plain now - last would wrap to a huge number when the clock is
// behind the opening. That case is checked separately at the end.
TEST(ChestText, TimeLeftUsesUnsignedTickArithmetic) {
  struct Case {
    const char* id;
    std::uint64_t now, last;
    float want;
  };
  const std::uint64_t t = kNoon;
  // Ticks become whole milliseconds first, so 9999 of them count as 0. Half a second is 500 ms,
  // and (14400000 - 500) / 1000 gives 14399.5. One millisecond past the wait is already negative,
  // and a last opening of 0 gives a hugely negative result, which means ready.
  const Case cases[] = {
      {"just opened", t, t, 14400.f},
      {"under a millisecond counts as none", t + 9999, t, 14400.f},
      {"half a second", t + kTicksPerSecond / 2, t, 14399.5f},
      {"the whole wait", t + 14400ULL * kTicksPerSecond, t, 0.f},
      {"a millisecond past", t + 14400ULL * kTicksPerSecond + 10000, t, -0.001f},
      {"never opened", t, 0, (14400000.f - static_cast<float>(t / 10000)) / 1000.f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Chest::secondsLeftAt(c.now, c.last, 14400000.f), c.want) << c.id;
  // A clock set back before the opening counts as no time passed: the whole wait is left.
  EXPECT_FLOAT_EQ(Chest::secondsLeftAt(t - kTicksPerSecond, t, 14400000.f), 14400.f);
}

TEST(ChestText, OnlyPlainDecimalDigitsAreATime) {
  struct Case {
    const char* text;
    bool parses;
    std::uint64_t value;
  };
  // The whole text must be digits: a sign, a space or a trailing letter rejects it rather than
  // being skipped. The largest 64-bit value still parses, and one more is refused instead of
  // wrapping to 0.
  const Case cases[] = {
      {"0", true, 0},
      {"638700000000000000", true, kNoon},
      {"18446744073709551615", true, std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", false, 0},
      {"", false, 0},
      {"-5", false, 0},
      {"+5", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"12x", false, 0},
      {"1e5", false, 0},
      {"soon", false, 0},
  };
  for (const Case& c : cases) {
    const auto got = Chest::ParseTicks(c.text);
    EXPECT_EQ(got.has_value(), c.parses) << '"' << c.text << '"';
    // EXPECT_EQ does not stop the test, so an unexpected empty result must not be dereferenced
    // here.
    if (got && c.parses) {
      EXPECT_EQ(*got, c.value) << '"' << c.text << '"';
    }
  }
}

// The tests move two clocks: clockAt sets the local time that the wait is measured against, while
// step and stepSeconds run frames, in which the script notices the change.
class ChestTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* clip : {"ready", "chest"}) engine.assets().add("clip", clip, {{"length", 0.1}});
    for (const char* s : {"open", "closed"}) engine.assets().add("sprite", s, {{"size", {120, 100}}});
    // The button, the timer script, the image and the rotation tween share the object Chest, so
    // one name reaches them all. The tween starts disabled, so if it is found enabled, the script
    // has switched it on.
    addScene("menu", R"({"objects":[
      {"id":"sound","components":[{"type":"SoundManager"}]},
      {"id":"gpm","components":[{"type":"GamePlayManager","Chest":"chest"}]},
      {"id":"MenuCoins","components":[{"type":"Label"}]},
      {"id":"ui","components":[{"type":"UIManager","TotalCoins":"MenuCoins"}]},
      {"id":"Chest","components":[{"type":"RectTransform"},{"type":"Image","sprite":"closed"},{"type":"Button","onClick":[{"target":"Chest","component":"ButtonTimerScript","method":"ButtonClick"}]},
        {"type":"ButtonTimerScript","chestTimer":"timer","PS":"ps","PS2":"ps2","PS3":"ps3","Openchest":"open",
         "Closechest":"closed","ChestReady":"ready"},
        {"type":"TweenRotate","enabled":false,"loop":true,"startOnEnable":true,"duration":0.5,"endRotation":8}],
       "children":[{"id":"timer","components":[{"type":"Label"}]},
                   {"id":"ps","components":[{"type":"ParticleSystem","looping":true}]},
                   {"id":"ps2","components":[{"type":"ParticleSystem"}]},
                   {"id":"ps3","components":[{"type":"ParticleSystem"}]}]}]})");
  }
  // The clock is set before start(), as the script compares it with the stored opening when the
  // scene comes up. A test that wants an earlier opening must therefore store it before calling
  // this.
  void open() {
    engine.app().setClock(static_cast<std::int64_t>(kNoon));
    ASSERT_TRUE(start());
    step();
    chest = component<Chest>("Chest");
    button = component<engine::Button>("Chest");
  }
  // Sets an absolute time and does not add to the current one: clockAt(1.5) after clockAt(1) is
  // half a second later.
  void clockAt(double secondsAfterNoon) {
    engine.app().setClock(static_cast<std::int64_t>(kNoon) +
                          static_cast<std::int64_t>(secondsAfterNoon * kTicksPerSecond));
  }
  std::string timer() { return component<engine::Label>("timer")->text; }
  // The chest's opening sound is recorded as a oneshot too, so the clip name has to be checked.
  std::size_t readySounds() {
    std::size_t n = 0;
    for (const auto& e : engine.recorder().ofKind("oneshot")) n += e.fields["clip"] == "ready" ? 1 : 0;
    return n;
  }
  bool rotating() { return component<TweenRotate>("Chest")->isEnabled(); }
  engine::ParticleSystem* ps(const char* id) { return component<engine::ParticleSystem>(id); }
  // Found once by open(). A scene load replaces these objects, so tests that reload look up the
  // new ones instead of using these pointers.
  Chest* chest = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(ChestTest, AFreshStoreHasTheChestReadyOpeningPaysAndTheWaitIsFourHours) {
  open();
  EXPECT_EQ(timer(), "Ready!");
  EXPECT_EQ(readySounds(), 1u);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_TRUE(ps("ps")->isPlaying());
  EXPECT_TRUE(rotating());
  GameManager::TotalCoins(5);

  clockAt(1);
  ASSERT_TRUE(button->click());
  // Opening pays 30, on top of the 5 stored just before.
  EXPECT_EQ(GameManager::TotalCoins(), 35);
  EXPECT_EQ(component<engine::Label>("MenuCoins")->text, "35");
  // The opening time is kept as decimal text, and must equal the value in memory digit for digit
  // so that a later load resumes the same wait.
  const std::string stored = engine.prefs().getString("LastButtonOpen");
  EXPECT_EQ(stored, std::to_string(chest->lastChestOpen));
  EXPECT_NEAR(static_cast<double>(chest->lastChestOpen - kNoon) / kTicksPerSecond, 1.0, 0.05);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(rotating());
  EXPECT_FALSE(ps("ps")->isPlaying());
  EXPECT_EQ(ps("ps2")->playCount(), 1);
  EXPECT_EQ(ps("ps3")->playCount(), 1);
  EXPECT_EQ(component<engine::Image>("Chest")->sprite->name(), "open");
  ASSERT_EQ(engine.recorder().ofKind("oneshot").back().fields["clip"], "chest");

  // Half a second after the opening at 1 s leaves 14399.5 s, which is shown as 3:59:59.
  clockAt(1.5);
  step();
  EXPECT_EQ(timer(), "3:59:59");
  // The open picture is only temporary: the chest looks closed again while it waits.
  stepSeconds(1.5f);
  EXPECT_EQ(component<engine::Image>("Chest")->sprite->name(), "closed");
  EXPECT_FALSE(button->click()) << "no second opening while it waits";
  EXPECT_EQ(GameManager::TotalCoins(), 35);

  // Half a second remains. The text already reads 0:00:00 because it drops the fraction, yet the
  // button has to stay locked until the wait is really over.
  clockAt(1 + 4 * 3600 - 0.5);
  step();
  EXPECT_EQ(timer(), "0:00:00");
  EXPECT_FALSE(button->IsInteractable());
  clockAt(1 + 4 * 3600 + 0.5);
  step();
  EXPECT_EQ(timer(), "Ready!");
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_TRUE(ps("ps")->isPlaying());
  EXPECT_TRUE(rotating());
  // One sound for being ready at the start and one for becoming ready again; it must not repeat on
  // each frame that the chest stays ready.
  EXPECT_EQ(readySounds(), 2u);
}

TEST_F(ChestTest, ARecentOpeningKeepsTheChestShut) {
  // Opened an hour before, so 10800 s are left. Half a second later that is 10799.5 s, read as
  // 2:59:59.
  engine.prefs().setString("LastButtonOpen", std::to_string(kNoon - 3600ULL * kTicksPerSecond));
  open();
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(ps("ps")->isPlaying());
  EXPECT_FALSE(rotating());
  EXPECT_EQ(readySounds(), 0u);
  clockAt(0.5);
  step();
  EXPECT_EQ(timer(), "2:59:59");
}

TEST_F(ChestTest, AStoredTimeThatIsNoTimeCountsAsNeverOpened) {
  struct Case {
    const char* id;
    bool asString;
    std::string text;
  };
  const Case cases[] = {
      {"words", true, "soon"},
      {"signed", true, "-20"},
      {"too big", true, "99999999999999999999999"},
      {"an integer key", false, ""},
  };
  // Started with nothing stored. Each case then writes its bad value and reloads the scene, so
  // that a new script reads it on start.
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The last case stores an integer under the key where text is expected; it must count as no
    // opening, just like unreadable text.
    if (c.asString)
      engine.prefs().setString("LastButtonOpen", c.text);
    else
      engine.prefs().setInt("LastButtonOpen", 7);
    engine.app().setClock(static_cast<std::int64_t>(kNoon));
    engine.loadScene(0);
    step();
    Chest* fresh = component<Chest>("Chest");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(component<engine::Label>("timer")->text, "Ready!");
    EXPECT_TRUE(component<engine::Button>("Chest")->IsInteractable());
    // Zero stands for never opened, which the tick arithmetic turns into a wait that ended long
    // ago.
    EXPECT_EQ(fresh->lastChestOpen, 0u);
  }
  EXPECT_NE(logText().find("not decimal ticks"), std::string::npos);
}

TEST_F(ChestTest, AnOpeningAfterNowIsMovedToNowAndWaitsInFull) {
  open();
  // An hour ahead of the clock, as when the clock was set back after an opening. Left as it was,
  // the chest would stay shut for that hour as well as for the full wait.
  engine.prefs().setString("LastButtonOpen", std::to_string(kNoon + 3600ULL * kTicksPerSecond));
  engine.app().setClock(static_cast<std::int64_t>(kNoon));
  engine.loadScene(0);
  step();
  Chest* fresh = component<Chest>("Chest");
  ASSERT_NE(fresh, nullptr);
  EXPECT_GE(fresh->lastChestOpen, kNoon);  // now, a frame at most after the clock was set
  EXPECT_LT(fresh->lastChestOpen, kNoon + kTicksPerSecond);
  // The corrected time is written back too, so the next load reads it rather than the future one.
  EXPECT_EQ(engine.prefs().getString("LastButtonOpen"), std::to_string(fresh->lastChestOpen));
  EXPECT_FALSE(component<engine::Button>("Chest")->IsInteractable());
  // The text drops fractions, so even one millisecond of elapsed time would show 3:59:59. The full
  // 4:00:00 means that the opening was moved to the present moment.
  EXPECT_EQ(component<engine::Label>("timer")->text, "4:00:00");
}

}  // namespace
