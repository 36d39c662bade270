// Flag-driven clips moving child transforms: play, loop, fade back, speed,
// and what a bad clip does. [Animator]
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/engine_fixture.h"
#include "engine/content.h"

namespace {

// Plays small keyframe clips on a rig of two nested children and checks where the "Arm" and "Tip"
// transforms end up. The fixture registers the clips before a scene is loaded; load() then builds
// a scene around the given layers, starts the engine and keeps the animator in `anim`. Tests set
// or clear a flag, step the engine and read the arm's height, which shows how far the clip has
// come. Tests that need several scenes add and load their own, and have to fetch `anim` again
// after each load.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  // "Arm" rests at y = 2; the "drop" clip takes it to y = 0 at 0.2 s and back
  // at 0.4 s. "Tip" rests turned by -10 degrees about z (350 in Euler form).
  void SetUp() override {
    engine.assets().add("animation", "drop", nlohmann::json::parse(R"({"length":0.4,"tracks":[
      {"path":"Arm","property":"position","keys":[[0,[0,2,0]],[0.2,[0,0,0]],[0.4,[0,2,0]]]}]})"));
    engine.assets().add("animation", "once", nlohmann::json::parse(R"({"length":0.2,"tracks":[
      {"path":"Arm","property":"position","keys":[[0,[0,2,0]],[0.2,[0,1,0]]]}]})"));
    engine.assets().add("animation", "turn", nlohmann::json::parse(R"({"length":1,"tracks":[
      {"path":"Arm/Tip","property":"rotation","keys":[[0,[0,0,-10]],[1,[0,0,10]]]}]})"));
  }

  // `layers` is pasted into the scene as raw JSON, so it must be a complete array. A failed start
  // leaves this function alone and `anim` null, and the calling test goes on.
  void load(const std::string& layers, float speed = 1) {
    addScene("s", R"({"objects":[{"id":"rig","components":[{"type":"Animator","speed":)" + std::to_string(speed) +
                      R"(,"layers":)" + layers + R"(}],
      "children":[{"id":"Arm","position":[0,2,0],"children":[{"id":"Tip","rotation":[0,0,-10]}]}]}]})");
    ASSERT_TRUE(start());
    anim = component<engine::Animator>("rig");
    step();  // the animator starts and takes the rest pose
  }
  float armY() { return find("Arm")->transform().localPosition().y; }
  // Frames of holding the flag until the arm first comes back above y = 1.9.
  int framesForOneSwing() {
    // The flag stays set on return. A swing that does not finish gives 600, far above the limits
    // the caller checks.
    anim->SetBool("Hit", true);
    int frames = 0;
    bool wentDown = false;
    while (frames < 600) {
      step();
      ++frames;
      // The arm rests at 2, already above 1.9, so without first seeing it below 0.5 the loop would
      // end on its first frame.
      if (armY() < 0.5f) wentDown = true;
      if (wentDown && armY() > 1.9f) break;
    }
    return frames;
  }

  engine::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, FlagPlaysTheClipOnTheNamedChild) {
  load(R"([{"flag":"Hit","clip":"drop"}])");
  EXPECT_FLOAT_EQ(armY(), 2.f);
  anim->SetBool("Hit", true);
  // The arm falls from 2 to 0 in 0.2 s, so at 0.1 s it is near 1; the tolerance covers a frame
  // more or less.
  stepSeconds(0.1f);  // halfway down
  EXPECT_NEAR(armY(), 1.f, 0.1f);
  stepSeconds(0.1f);
  EXPECT_NEAR(armY(), 0.f, 0.1f);
  EXPECT_TRUE(anim->GetBool("Hit"));
  EXPECT_FALSE(anim->GetBool("Vibrate")) << "a flag never set reads false";
}

TEST_F(AnimatorTest, LoopingClipRepeatsWhileTheFlagStays) {
  load(R"([{"flag":"Hit","clip":"drop","loop":true}])");
  anim->SetBool("Hit", true);
  stepSeconds(0.6f);  // 0.2 s into the second pass
  EXPECT_NEAR(armY(), 0.f, 0.15f);
  // After 0.6 s the layer time has wrapped by the clip's 0.4 s to about 0.2, the key at the
  // bottom; without looping it would not be below the length.
  EXPECT_LT(anim->layerTime(0), 0.4f);
}

TEST_F(AnimatorTest, ClipWithoutLoopHoldsItsLastKey) {
  load(R"([{"flag":"Hit","clip":"once","loop":false}])");
  anim->SetBool("Hit", true);
  // Five times the clip's 0.2 s, so the arm is held at the last key's y = 1 rather than returned
  // to its rest at 2.
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(armY(), 1.f);
}

TEST_F(AnimatorTest, ClearingTheFlagFadesBackToRestAndStaysThere) {
  load(R"([{"flag":"Hit","clip":"drop","blendOutSeconds":0.1}])");
  anim->SetBool("Hit", true);
  stepSeconds(0.2f);
  ASSERT_LT(armY(), 0.2f);
  anim->SetBool("Hit", false);
  // Half of the 0.1 s fade: from near 0 towards the rest height of 2 the arm should be around 1,
  // and the limits leave room for frame timing.
  stepSeconds(0.05f);
  EXPECT_GT(armY(), 0.5f) << "halfway back";
  EXPECT_LT(armY(), 1.9f);
  stepSeconds(0.1f);
  EXPECT_FLOAT_EQ(armY(), 2.f);
  EXPECT_EQ(anim->layerWeight(0), 0.f);
  // A height that belongs to neither the clip nor the rest pose: an animator still writing at
  // weight 0 would pull the arm back to 2 within the five steps.
  find("Arm")->transform().setLocalPosition({0, 5, 0});
  step(5);
  EXPECT_FLOAT_EQ(armY(), 5.f) << "an idle animator writes nothing";
}

TEST_F(AnimatorTest, SettingTheFlagAgainRestartsTheSwingFromTheTop) {
  // Without a fade the layer is released at once, so the single step between clearing and setting
  // the flag is enough.
  load(R"([{"flag":"Hit","clip":"drop","blendOutSeconds":0}])");
  anim->SetBool("Hit", true);
  stepSeconds(0.15f);
  anim->SetBool("Hit", false);
  step();
  anim->SetBool("Hit", true);
  step();
  // One frame into the clip the arm is still close to 2; continuing from 0.15 s it would be at
  // about 0.5 or lower.
  EXPECT_GT(armY(), 1.5f) << "the clip starts over from its first key";
}

TEST_F(AnimatorTest, HigherSpeedSwingsFaster) {
  struct Case {
    float speed;
    int minFrames, maxFrames;  // one swing down and back takes 0.4 s / speed
  };
  // At sixty frames a second a 0.4 s swing takes 24 frames, and at speed 1.4 about 17; the limits
  // allow a few frames around both.
  const Case cases[] = {{1.0f, 22, 25}, {1.4f, 15, 18}};
  int frames[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // Each speed gets a scene of its own, so the second measurement does not inherit the flag or
    // clip time of the first.
    engine.content().addScene(engine::SceneDef{"speed" + std::to_string(i), "", nlohmann::json::parse(
        R"({"objects":[{"id":"rig","components":[{"type":"Animator","speed":)" + std::to_string(cases[i].speed) +
        R"(,"layers":[{"flag":"Hit","clip":"drop"}]}],"children":[{"id":"Arm","position":[0,2,0]}]}]})")});
    ASSERT_TRUE(engine.loadSceneNow("speed" + std::to_string(i)));
    anim = component<engine::Animator>("rig");
    step();
    frames[i] = framesForOneSwing();
    EXPECT_GE(frames[i], cases[i].minFrames) << "speed " << cases[i].speed;
    EXPECT_LE(frames[i], cases[i].maxFrames) << "speed " << cases[i].speed;
  }
  EXPECT_LT(frames[1], frames[0]);
}

TEST_F(AnimatorTest, SpeedZeroHoldsThePose) {
  load(R"([{"flag":"Hit","clip":"drop"}])");
  anim->SetBool("Hit", true);
  stepSeconds(0.1f);
  const float held = armY();
  // The flag stays set, so the layer is still playing; just its time stands still, and the arm has
  // to stay partway down.
  anim->speed = 0;
  stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(armY(), held);
}

TEST_F(AnimatorTest, RotationsTakeTheShortArc) {
  load(R"([{"flag":"Turn","clip":"turn"}])");
  anim->SetBool("Turn", true);
  stepSeconds(0.5f);  // halfway from -10 to +10 degrees: near 0, not near 180
  const engine::Vec3 e = find("Tip")->transform().localEulerAngles();
  // Angles just below zero can be read as nearly 360, so 358 becomes -2 before the comparison.
  // Blending the plain numbers 350 and 10 would have given 180.
  const float z = e.z > 180 ? e.z - 360 : e.z;
  EXPECT_NEAR(z, 0.f, 1.5f);
}

TEST_F(AnimatorTest, InactiveAnimatorDoesNotPlay) {
  load(R"([{"flag":"Hit","clip":"drop"}])");
  anim->SetBool("Hit", true);
  // Switched off before a step has run, so the flag is set but the clip has not moved the arm yet.
  find("rig")->setActive(false);
  stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(armY(), 2.f);
}

TEST_F(AnimatorTest, BadClipIsReportedOnceAndTheOtherLayersPlay) {
  struct Case {
    const char* id;
    const char* def;
    const char* message;
  };
  const Case cases[] = {
      {"no tracks", R"({"length":1})", "expected \"tracks\""},
      {"unknown property", R"({"tracks":[{"path":"Arm","property":"colour","keys":[[0,[0,0,0]]]}]})", "tracks[0].property"},
      {"missing child", R"({"tracks":[{"path":"Leg","property":"position","keys":[[0,[0,0,0]]]}]})", "no descendant \"Leg\""},
      {"bad key", R"({"tracks":[{"path":"Arm","property":"position","keys":[[0,[0,0]]]}]})", "keys[0]: expected [seconds, [x, y, z]]"},
      {"keys out of order", R"({"tracks":[{"path":"Arm","property":"position","keys":[[1,[0,0,0]],[0.5,[0,1,0]]]}]})",
       "keys must be in time order"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string clip = "bad" + std::to_string(n);
    engine.assets().add("animation", clip, nlohmann::json::parse(c.def));
    // Counted before the scene loads, so a report made while loading and one made while playing
    // both fall into the slice.
    const std::size_t before = engine.log().lines().size();
    engine.content().addScene(engine::SceneDef{"bad" + std::to_string(n), "", nlohmann::json::parse(
        R"({"objects":[{"id":"rig","components":[{"type":"Animator","layers":[{"flag":"Broken","clip":")" + clip +
        R"("},{"flag":"Hit","clip":"drop"}]}],"children":[{"id":"Arm","position":[0,2,0]}]}]})")});
    ++n;
    ASSERT_TRUE(engine.loadSceneNow("bad" + std::to_string(n - 1)));
    anim = component<engine::Animator>("rig");
    // The broken layer stands first in the list; if its failure stopped the animator, the "Hit"
    // layer behind it would leave the arm at 2.
    anim->SetBool("Broken", true);
    anim->SetBool("Hit", true);
    stepSeconds(0.2f);
    const auto lines = engine.log().since(before);
    // The flag is held over many frames, so exactly one line also shows that the report is not
    // repeated with each frame.
    ASSERT_EQ(lines.size(), 1u) << c.id;
    EXPECT_NE(lines[0].find("clip \"" + clip + "\""), std::string::npos) << c.id << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << c.id << ": " << lines[0];
    EXPECT_NEAR(armY(), 0.f, 0.1f) << c.id << ": the good layer still plays";
  }
}

}  // namespace
