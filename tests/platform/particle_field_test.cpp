// [Render] Particle simulation: bursts per Play, looping rates, gravity,
// hiding with the object, and the game's random stream left alone.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render.h"
#include "platform/sdl/particle_field.h"

namespace {

// Holds a started engine with one burst system and one looping system, and a field that the tests
// advance by hand. Neither system is playing until a test calls Play.
class ParticleFieldTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    addScene("p", R"({"objects": [
      {"id": "b", "name": "Burst", "components": [{"type": "ParticleSystem", "burstCount": 10, "lifetime": 1, "gravity": 5, "speed": 0}]},
      {"id": "l", "name": "Loop", "components": [{"type": "ParticleSystem", "looping": true, "rate": 30, "lifetime": 10}]}]})");
    ASSERT_TRUE(start());
    step();
    field.update(engine.world(), 0);
  }
  engine::ParticleSystem* system(const char* name) { return component<engine::ParticleSystem>(name); }
  // Advances the field alone in 60 Hz steps; the engine does not step. Adding 0.5 rounds to the
  // nearest step count, so a product just below a whole number does not lose a step.
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) field.update(engine.world(), 1.f / 60.f);
  }
  // Compares addresses and does not read through the pointer; each match adds 1 to the count.
  std::size_t countOf(const engine::ParticleSystem* s) const {
    std::size_t n = 0;
    field.forEachParticle([&](const platform::ParticleField::View& v) { n += v.system == s; });
    return n;
  }
  platform::ParticleField field;
};

TEST_F(ParticleFieldTest, EachPlayThrowsOneBurstThatDiesWithItsLifetime) {
  system("Burst")->Play();
  // Two calls before a single update must not merge into one: 2 * 10 particles are expected.
  system("Burst")->Play();
  field.update(engine.world(), 0);
  EXPECT_EQ(countOf(system("Burst")), 20u);
  run(0.5f);
  // Starts above the threshold, so the check also fails if no particle of the burst is found.
  float lowest = 1;
  field.forEachParticle([&](const platform::ParticleField::View& v) {
    if (v.system == system("Burst")) lowest = std::min(lowest, v.particle->position.y);
  });
  EXPECT_LT(lowest, -0.2f);  // gravity pulls them down
  // With the half second before, this makes 1.5 s, past the lifetime of 1.
  run(1.f);
  EXPECT_EQ(countOf(system("Burst")), 0u);
}

TEST_F(ParticleFieldTest, LoopingSystemsEmitAtTheirRateOnlyWhilePlaying) {
  run(1.f);
  EXPECT_EQ(countOf(system("Loop")), 0u);
  system("Loop")->Play();
  run(1.f);
  EXPECT_NEAR(static_cast<double>(countOf(system("Loop"))), 30.0, 1.0);
  system("Loop")->Stop();
  run(1.f);
  // Stop ends the emission but leaves living particles alone. With a lifetime of 10 s, the 30 from
  // the second before are all still there.
  EXPECT_NEAR(static_cast<double>(countOf(system("Loop"))), 30.0, 1.0);
}

TEST_F(ParticleFieldTest, AnInactiveOrDestroyedSystemShowsNothing) {
  system("Burst")->Play();
  field.update(engine.world(), 0);
  find("Burst")->setActive(false);
  field.update(engine.world(), 1.f / 60.f);
  EXPECT_EQ(field.liveCount(), 0u);
  // Coming back does not replay the old burst.
  find("Burst")->setActive(true);
  field.update(engine.world(), 1.f / 60.f);
  EXPECT_EQ(field.liveCount(), 0u);
  // The object is destroyed before the field has seen this Play, so the waiting burst must vanish
  // with it.
  system("Burst")->Play();
  engine.world().destroy(*find("Burst"));
  step();
  field.update(engine.world(), 1.f / 60.f);
  EXPECT_EQ(field.liveCount(), 0u);
}

TEST_F(ParticleFieldTest, TheGamesRandomStreamIsUntouched) {
  // The same seed gives the same first number, so a single draw by the field from the engine's
  // stream between the two would shift the second result.
  engine.random().seed(3);
  const int expected = engine.random().range(0, 1000000);
  engine.random().seed(3);
  system("Burst")->Play();
  run(0.2f);
  EXPECT_EQ(engine.random().range(0, 1000000), expected);
}

}  // namespace
