// The small scene components around the belt: belt scroll, bobbing, the
// laser line, trigger sound, contact counter, destroy volume, frame rate and
// the two camera set-ups. [Gameplay][Props]
#include <gtest/gtest.h>

#include <cmath>

#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/recorder.h"
#include "engine/render.h"
#include "gameplay/BeltAnim.h"
#include "gameplay/CameraDepthTextureMode.h"
#include "gameplay/Crate.h"
#include "gameplay/FPSDisplay.h"
#include "gameplay/LaserLine.h"
#include "gameplay/NormalsReplacementShader.h"
#include "gameplay/WaterBob.h"

namespace {

class PropsTest : public testing_support::EngineTest {
 protected:
  // The argument is the inside of the objects array, with commas between objects but no brackets.
  // The clip is registered for every test, whether or not its scene uses it.
  void startWith(const std::string& objects) {
    engine.assets().add("clip", "clank", {{"wave", "square"}});
    addScene("s", R"({"objects":[)" + objects + "]}");
    ASSERT_TRUE(start());
  }
  // A body that the tests move onto other objects.
  static constexpr const char* kHammer =
      R"({"id":"hammer","tag":"Smasher","position":[0,5,0],"components":[{"type":"Rigidbody","isKinematic":true},
          {"type":"BoxCollider","isTrigger":true}]})";
};

TEST_F(PropsTest, TheBeltScrollsItsTextureEachPhysicsStepOnlyWhileEnabled) {
  startWith(R"({"id":"belt","components":[{"type":"MeshRenderer"},{"type":"BeltAnim","enabled":false}]})");
  auto* mr = component<engine::MeshRenderer>("belt");
  // The two axes start at different offsets so that a mix-up between them would show.
  mr->editableMaterial().setTextureOffset("_MainTex", {0.5f, 0.25f});
  auto* belt = component<BeltAnim>("belt");
  stepSeconds(0.5f);
  EXPECT_EQ(mr->drawnMaterial().textureOffset("_MainTex").x, 0.5f) << "off until the level starts";
  belt->setEnabled(true);
  // A frame of 1/60 s is shorter than a physics step, so at most one step of 0.002 can fall into
  // it. The limit of 0.0021 adds only a little room for rounding.
  step();  // starts: reads the current offset (and may already take a step)
  EXPECT_GE(belt->curX, 0.5f);
  EXPECT_LE(belt->curX, 0.5f + 0.0021f);
  const float x0 = belt->curX;
  // Ticking the physics directly gives exactly ten steps, where stepping by time would depend on
  // how frames and physics steps line up. The expected growth is 10 x 0.002 = 0.02.
  for (int i = 0; i < 10; ++i) engine.world().physicsTickAll();
  EXPECT_NEAR(belt->curX - x0, 10 * 0.02f * 0.1f, 1e-5f) << "0.002 per step of 0.02 s at speed 0.1";
  EXPECT_NEAR(belt->curY - 0.25f, belt->curX - 0.5f, 1e-5f);
  EXPECT_EQ(mr->drawnMaterial().textureOffset("_MainTex").x, belt->curX);
  // At 0.1 per second, 100 seconds add about 10 to an offset already just above 0.5, so the sum
  // passes 10 only if nothing wraps it.
  stepSeconds(100.f);
  EXPECT_GT(belt->curX, 10.f) << "offsets grow without wrapping";
}

TEST_F(PropsTest, WaterBobStaysWithinItsHeightOfTheRestPosition) {
  startWith(R"({"id":"buoy","position":[1,2,3],"components":[{"type":"WaterBob","height":0.1,"period":3}]})");
  auto* bob = component<WaterBob>("buoy");
  // Checked before any frame is stepped, so the rest position must already be recorded when the
  // scene has started.
  EXPECT_EQ(bob->initialPosition, (engine::Vec3{1, 2, 3}));
  EXPECT_GE(bob->offset, -1.f);
  EXPECT_LE(bob->offset, 1.f);
  float low = 10, high = -10;
  // 240 frames are 4 seconds, longer than the period of 3, so both extremes are reached whatever
  // the starting offset is. The other two axes must stay exactly equal, not just close.
  for (int i = 0; i < 240; ++i) {
    step();
    const engine::Vec3 p = find("buoy")->transform().position();
    EXPECT_EQ(p.x, 1.f);
    EXPECT_EQ(p.z, 3.f);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // The height is the swing to either side of the rest position: 2 - 0.1 and 2 + 0.1.
  EXPECT_NEAR(low, 1.9f, 0.005f);
  EXPECT_NEAR(high, 2.1f, 0.005f);
}

TEST_F(PropsTest, TheLaserLineFollowsItsTwoMarkers) {
  startWith(R"({"id":"a","position":[0,1,0]},{"id":"b","position":[4,1,0]},
    {"id":"laser","components":[{"type":"laserScript","startPoint":"a","endPoint":"b"}],
     "children":[{"id":"line","components":[{"type":"LineRenderer"}]}]})");
  step();
  auto* line = component<engine::LineRenderer>("line");
  EXPECT_EQ(component<LaserLine>("laser")->laserLine.get(), line) << "found on a child";
  EXPECT_EQ(line->startWidth, 0.2f);
  EXPECT_EQ(line->endWidth, 0.2f);
  // Moving a marker after the first frame shows that the line reads the positions again and does
  // not keep those from the start. The unmoved marker must keep its end in place.
  find("b")->transform().setPosition({5, 2, 1});
  step();
  EXPECT_EQ(line->positions[0], (engine::Vec3{0, 1, 0}));
  EXPECT_EQ(line->positions[1], (engine::Vec3{5, 2, 1}));
}

// Both movers are kinematic triggers and differ in their tag, so the tag alone decides whether the
// block reacts. The untagged one goes first, while the count is still 0, and then stays inside the
// block during the hits.
TEST_F(PropsTest, TriggerSoundAndContactCounterHearOnlyTheSmasher) {
  startWith(std::string(kHammer) + R"(,
    {"id":"block","components":[{"type":"BoxCollider"},{"type":"OnTriggerSound","Clip":"clank"},{"type":"Crate"}]},
    {"id":"other","position":[0,5,0],"components":[{"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","isTrigger":true}]})");
  step();
  find("other")->transform().setPosition({0, 0, 0});  // not the smasher
  stepSeconds(0.05f);
  EXPECT_EQ(component<Crate>("block")->HitCount, 0);
  // The hammer has to leave before it can count again, so each round moves it in and out, with
  // 0.05 s for the physics to notice each move.
  for (int hit = 1; hit <= 2; ++hit) {
    find("hammer")->transform().setPosition({0, 0, 0});
    stepSeconds(0.05f);
    find("hammer")->transform().setPosition({0, 5, 0});
    stepSeconds(0.05f);
  }
  EXPECT_EQ(component<Crate>("block")->HitCount, 2);
  EXPECT_NE(logText().find("1\n2\n"), std::string::npos) << "each count is logged";
  EXPECT_EQ(engine.recorder().ofKind("oneshot").size(), 0u) << "no sound player in the scene: nothing plays, nothing breaks";
}

TEST_F(PropsTest, TheDestroyVolumeTakesSolidVisitorsOffTheBelt) {
  // The two visitors have the same speed and the same kind of body; only isTrigger differs. In 0.5
  // s at speed 4 each covers the 2 units to x = 0, past the near face of the volume at 0.5. The
  // ghost's height of 1 is still within the volume's reach of 2 above its centre.
  startWith(R"({"id":"end","tag":"DestroyPoint","components":[{"type":"BoxCollider","size":[1,4,1]}]},
    {"id":"solid","position":[2,0,0],"components":[{"type":"Rigidbody","velocity":[-4,0,0]},{"type":"SphereCollider"},{"type":"Destroy"}]},
    {"id":"ghost","position":[2,1,0],"components":[{"type":"Rigidbody","velocity":[-4,0,0]},{"type":"SphereCollider","isTrigger":true},{"type":"Destroy"}]})");
  stepSeconds(0.5f);
  EXPECT_FALSE(find("solid")->activeSelf()) << "a collision with the destroy point deactivates";
  EXPECT_TRUE(find("ghost")->activeSelf()) << "a trigger contact is no collision";
}

TEST_F(PropsTest, FrameRateIsFramesOverGameSeconds) {
  startWith(R"({"id":"fps","components":[{"type":"FPSDisplay"}]})");
  stepSeconds(2.0f);
  // About 120 frames in 2 seconds give 60; the tolerance of 1 allows for a frame more or less.
  EXPECT_NEAR(component<FPSDisplay>("fps")->avgFrameRate, 60, 1);
}

TEST_F(PropsTest, DepthTextureModeReachesTheCamera) {
  // The second object has no Camera, so the scene must also start when the component finds nothing
  // to set. No frame is stepped in this test, so both checks see values that were applied
  // immediately.
  startWith(R"({"id":"cam","components":[{"type":"Camera"},{"type":"CameraDepthTextureMode","depthTextureMode":"DepthNormals"}]},
    {"id":"nocam","components":[{"type":"CameraDepthTextureMode","depthTextureMode":"Depth"}]})");
  auto* cam = component<engine::Camera>("cam");
  EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::DepthNormals) << "at creation";
  component<CameraDepthTextureMode>("cam")->setDepthTextureMode(engine::DepthTextureMode::Depth);
  EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth) << "an edited value applies at once";
}

TEST_F(PropsTest, TheNormalsCameraDrawsIntoAPublishedTextureBeforeTheMainCamera) {
  startWith(R"({"id":"main","tag":"MainCamera","components":[
    {"type":"Camera","depth":2,"fieldOfView":40,"pixelWidth":320,"pixelHeight":480},
    {"type":"NormalsReplacementShader","normalsShader":"normals"}]})");
  step();
  auto* n = component<NormalsReplacementShader>("main");
  const engine::Camera* normals = n->camera.get();
  ASSERT_NE(normals, nullptr);
  EXPECT_EQ(normals->object().name(), "Normals camera");
  // As a child of the main camera, the companion moves along with it.
  EXPECT_EQ(normals->object().transform().parent(), &find("main")->transform());
  // One less than the main camera's depth of 2, which places it earlier in the drawing order.
  EXPECT_EQ(normals->depth, 1);
  EXPECT_EQ(normals->fieldOfView, 40.f) << "a copy of the main camera's settings";
  EXPECT_EQ(normals->replacementShader, "normals");
  EXPECT_EQ(normals->replacementTag, "RenderType");
  EXPECT_EQ(n->renderTexture.width, 320);
  EXPECT_EQ(n->renderTexture.height, 480);
  EXPECT_EQ(n->renderTexture.depthBits, 24);
  // The camera refers to its target by name, so this comparison ties it to the texture that the
  // component owns. The same name must also appear in the published entry below.
  EXPECT_EQ(normals->targetTexture, n->renderTexture.name);
  const engine::ShaderGlobals& globals = engine::ShaderGlobals::findOrAdd(*find("main"));
  ASSERT_EQ(globals.textures.count("_CameraNormalsTexture"), 1u);
  EXPECT_EQ(globals.textures.at("_CameraNormalsTexture").name, n->renderTexture.name);
  // Two cameras exist by now, so the lookup must still pick the tagged one.
  EXPECT_EQ(engine::Camera::main(engine.world()), find("main")->getComponent<engine::Camera>())
      << "the companion does not take over as the main camera";
}

}  // namespace
