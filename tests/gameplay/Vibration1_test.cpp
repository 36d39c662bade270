// Stun hazards: the stun, its end, overlapping stuns and the power-up.
// [Gameplay][Hazards]
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/recorder.h"
#include "gameplay/play_scene_fixture.h"

namespace {

using testing_support::PlaySceneTest;

// Plays stun hazards on the real play scene and checks the spawner's isstunned flag, the Stun
// display, the animator flags and the recorded effects. stunWith places a hazard at the hammer,
// steps a frame, then holds the hammer down just long enough for the contact. The tests measure
// the stun's 0.6 s from that contact, so later stepSeconds calls add to the 0.03 s already spent
// there.
class StunTest : public PlaySceneTest {
 protected:
  engine::SceneObject& stunWith(const std::string& hazard) {
    engine::SceneObject& o = put(hazard, 0);
    step();
    hammerDown();
    stepSeconds(0.03f);  // one physics step: the contact
    hammerUp();
    return o;
  }
};

TEST_F(StunTest, SmashingAStunHazardStunsTheCharacterForSixTenthsOfASecond) {
  startPlay();
  spawner().gamestarted = true;
  backend->scriptPointer(true);
  step();
  ASSERT_TRUE(anim().GetBool("Hit"));
  stunWith("Zapper");
  EXPECT_TRUE(spawner().isstunned);
  EXPECT_TRUE(showing("Stun"));
  EXPECT_TRUE(anim().GetBool("Vibrate"));
  EXPECT_FALSE(anim().GetBool("Hit")) << "the stun stops the smash";
  EXPECT_EQ(recorded("vibrate"), 2) << "the item's own reaction vibrates too";
  stepSeconds(0.4f);
  EXPECT_FALSE(anim().GetBool("Hit")) << "the finger still down does nothing meanwhile";
  EXPECT_TRUE(spawner().isstunned);
  // In total 0.03 + 0.4 + 0.25 = 0.68 s, which is past the end, while the check before it at 0.43
  // s was still inside the stun.
  stepSeconds(0.25f);  // past 0.6 s after the contact
  EXPECT_FALSE(spawner().isstunned);
  EXPECT_FALSE(showing("Stun"));
  EXPECT_FALSE(anim().GetBool("Vibrate"));
  step();
  EXPECT_TRUE(anim().GetBool("Hit")) << "the held finger smashes again next frame";
}

TEST_F(StunTest, TheStunEndsEvenAfterTheHazardWentBackToThePool) {
  startPlay();
  engine::SceneObject& zapper = stunWith("Zapper");
  zapper.setActive(false);
  stepSeconds(0.1f);
  // Getting the same object back proves the hazard was reused while its stun was still running.
  EXPECT_EQ(&put("Zapper", 8), &zapper) << "and was handed out again";
  stepSeconds(0.55f);
  EXPECT_FALSE(spawner().isstunned);
}

TEST_F(StunTest, TwoStunsOverlapAndTheFirstEndClearsIt) {
  startPlay();
  engine::SceneObject& first = stunWith("Zapper");
  first.setActive(false);
  stepSeconds(0.25f);
  stunWith("Rotten");  // 0.3 s after the first
  stepSeconds(0.28f);  // 0.6 s after the first
  EXPECT_FALSE(spawner().isstunned) << "the first end already clears the stun";
  // The first end has already cleared the flag, so it is set by hand; otherwise the second end
  // would leave nothing to observe.
  spawner().isstunned = true;  // as if something else stunned in between
  stepSeconds(0.3f);           // 0.9 s: the second end clears again
  EXPECT_FALSE(spawner().isstunned);
}

TEST_F(StunTest, TheRottenFruitSaysYuck) {
  startPlay();
  stunWith("Rotten").setActive(false);
  const auto shots = engine.recorder().ofKind("oneshot");
  EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [](const auto& e) { return e.fields["clip"] == "yuck"; }));
  stunWith("Zapper");
  int yucks = 0;
  for (const auto& e : engine.recorder().ofKind("oneshot")) yucks += e.fields["clip"] == "yuck";
  // The recorder still holds the first smash's sounds, so the count covers both hazards and one is
  // the rotten fruit's own.
  EXPECT_EQ(yucks, 1) << "only the rotten one";
}

TEST_F(StunTest, ThePowerUpPreventsTheStun) {
  startPlay();
  spawner().PowerUp = true;
  stunWith("Zapper");
  EXPECT_FALSE(spawner().isstunned);
  EXPECT_FALSE(showing("Stun"));
  EXPECT_EQ(recorded("vibrate"), 0);
}

TEST_F(StunTest, OnlyTheSmasherStuns) {
  startPlay();
  engine::SceneObject& zapper = put("Zapper", -4);
  spawner().gamestarted = true;
  stepSeconds(1.0f);  // rolls into the destroy point
  // Being inactive shows that the hazard did reach the destroy point, so the missing stun isn't
  // just a missing contact.
  EXPECT_FALSE(zapper.activeSelf());
  EXPECT_FALSE(spawner().isstunned);
}

}  // namespace
