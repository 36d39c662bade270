// [Frontend][Loading] The loading screen's captions and bar at their times,
// the load of build index 2 at 2.0 s, and the splash wait.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "frontend/LoadingScreen.h"
#include "services/services_fixture.h"

namespace {

using testing_support::EngineTest;

// Runs the loading screen and the splash screen frame by frame and checks what they show, when
// they ask for the next scene and which scene that is. The scenes are added in build order, so
// their position decides what an index load reaches. The tests step the engine to a chosen frame,
// then read the caption and bar, or the recorded "scene.load" events. A load is recorded in one
// frame and the new scene is checked after one more, so tests that look at the active scene step
// past the load first. The last test places the splash beside the AdInitializer bridge, whose own
// scene change comes later.
class Loading : public EngineTest {
 protected:
  // The order fixes the indexes: first is 0, loading is 1 and menu is 2. Tests start at 1, and the
  // screen's load of index 2 lands on the menu.
  void addScenes() {
    addScene("first", R"({"name": "first", "objects": [{"id": "o", "name": "First"}]})");
    addScene("loading", R"({"name": "loading", "objects": [
        {"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
        {"id": "text", "name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Label", "text": "?"}]},
        {"id": "l", "name": "Loader", "components": [{"type": "lOADING", "FillImage": "fill", "LoadingText": "text"}]}]})");
    addScene("menu", R"({"name": "menu", "objects": [{"id": "m", "name": "Play"}]})");
  }
  std::string caption() { return component<engine::Label>("Percent")->text; }
  float fill() { return component<engine::Image>("Fill")->fillAmount(); }
};

TEST_F(Loading, CaptionsClimbInTenthsAndOneHundredComesWithTheLoadAtTwoSeconds) {
  addScenes();
  ASSERT_TRUE(start(1));
  step();  // the screen's first frame: its routine starts
  // Offsets are counted from this frame, so the frames spent on starting the scene do not shift
  // the table.
  const std::int64_t first = engine.time().frameCount;
  struct Case {
    int framesAfterStart;  // at 60 frames a second
    const char* caption;
    float fill;
  };
  // p is summed in single precision: 0.1f added k times, then truncated.
  float p = 0;
  // Ten sums for k = 0 to 9. Rounding builds up with each addition, so the expected bar values are
  // made by the same repeated addition and not by writing 0.3f or 0.9f.
  std::vector<float> sums;
  for (int k = 0; k <= 9; ++k, p += 0.1f) sums.push_back(p);
  // A tenth is added every 12 frames, 0.2 s at 60 frames a second, so ten waits end at frame 120.
  // The pairs 11 and 12, and 119 and 120, pin the change to its exact frame on both sides.
  const Case cases[] = {
      {0, "0%", 0},           {11, "0%", 0},          {12, "10%", sums[1]},  {24, "20%", sums[2]},
      {36, "30%", sums[3]},   {48, "40%", sums[4]},   {60, "50%", sums[5]},  {72, "60%", sums[6]},
      {84, "70%", sums[7]},   {96, "80%", sums[8]},   {108, "90%", sums[9]}, {119, "90%", sums[9]},
      {120, "100%", 1},
  };
  for (const Case& c : cases) {
    // The step count is the distance from the current frame to the wanted one: 0 for the first
    // row, then 11, then 1, then 12.
    step(static_cast<int>(first + c.framesAfterStart - engine.time().frameCount));
    EXPECT_EQ(caption(), c.caption) << "at frame +" << c.framesAfterStart;
    EXPECT_FLOAT_EQ(fill(), c.fill) << "at frame +" << c.framesAfterStart;
    if (c.framesAfterStart < 120) {
      EXPECT_LT(fill(), 1.f) << "the bar reached 1 inside the loop";
    }
  }
  const auto loads = engine.recorder().ofKind("scene.load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].fields["index"], 2);
  EXPECT_EQ(loads[0].frame, first + 120) << "2.0 s after the screen started";
  step();
  EXPECT_EQ(engine.activeScene()->name, "menu");
}

TEST_F(Loading, EveryReturnThroughTheLoadingScreenBuildsAFreshPlayScene) {
  addScenes();
  ASSERT_TRUE(start(1));
  // The load comes at 2.0 s; the extra 0.1 s leaves frames for the menu to become the active
  // scene.
  stepSeconds(2.1f);
  ASSERT_EQ(engine.activeScene()->name, "menu");
  engine::SceneObject* before = find("Play");
  // This leaves a mark on the play scene. Were the same objects kept and shown again, Play would
  // still be inactive after the second pass.
  before->setActive(false);
  engine.loadScene(1);
  step();
  EXPECT_EQ(caption(), "0%") << "the loading screen starts over";
  stepSeconds(2.1f);
  ASSERT_EQ(engine.activeScene()->name, "menu");
  EXPECT_TRUE(find("Play")->activeSelf()) << "the play scene came back as it was left";
}

TEST_F(Loading, WithoutItsBarAndCaptionTheScreenStillMovesOn) {
  // The loader has no FillImage or LoadingText here. The "unused" scene only fills index 1, so
  // that the menu stays at index 2.
  addScene("loading", R"({"name": "loading", "objects": [{"id": "l", "name": "Loader", "components": [{"type": "lOADING"}]}]})");
  addScene("unused", R"({"name": "unused", "objects": []})");
  addScene("menu", R"({"name": "menu", "objects": []})");
  ASSERT_TRUE(start(0));
  stepSeconds(2.1f);
  EXPECT_EQ(engine.activeScene()->name, "menu");
}

class Splash : public EngineTest {};

TEST_F(Splash, LoadsTheSceneNamedMenuAfterItsVideoTime) {
  addScene("splash", R"({"name": "splash", "objects": [
      {"id": "s", "name": "Splash", "components": [{"type": "LoadTheScene", "videotime": 3}]}]})");
  // This scene takes index 1, so a splash that simply moved on to the following index would end up
  // here and not in the menu.
  addScene("other", R"({"name": "other", "objects": []})");
  addScene("menu", R"({"name": "menu", "objects": []})");
  ASSERT_TRUE(start(0));
  step();
  const std::int64_t first = engine.time().frameCount;
  // The wait of 3 s is 180 frames. After 179 nothing may have loaded, and the single step that
  // follows must bring the load.
  step(179);
  EXPECT_TRUE(engine.recorder().ofKind("scene.load").empty()) << "loaded before 3 s";
  step();
  const auto loads = engine.recorder().ofKind("scene.load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].fields["name"], "menu") << "by name, not by index";
  EXPECT_EQ(loads[0].frame, first + 180);
  step();
  EXPECT_EQ(engine.activeScene()->name, "menu");
}

class SplashBesideTheBridge : public services_testing::ServicesTest {};

TEST_F(SplashBesideTheBridge, AShortSplashLoadsTheMenuFirstAndTheHandOverStillFollows) {
  addScene("boot", R"({"name": "boot", "objects": [
      {"id": "b", "name": "Bridge", "components": [{"type": "AdInitializer"}]},
      {"id": "s", "name": "Splash", "components": [{"type": "LoadTheScene", "videotime": 1}]}]})");
  addScene("loading", R"({"name": "loading", "objects": []})");
  addScene("menu", R"({"name": "menu", "objects": []})");
  ASSERT_TRUE(start(0));
  // The splash time of 1 s has passed, but the bridge's 2.7 s have not, so the menu is active for
  // now.
  stepSeconds(1.1f);
  EXPECT_EQ(engine.activeScene()->name, "menu");
  // The total is now 2.8 s. The bridge was made in the boot scene, yet it still acts after that
  // scene was replaced, and it takes the player from the menu to the loading scene.
  stepSeconds(1.7f);
  EXPECT_EQ(engine.activeScene()->name, "loading") << "the surviving bridge hands over at 2.7 s";
}

}  // namespace
