// [Services][SimulatedVideo] With a window, a shown rewarded video is the
// overlay of content/templates/sdk_video.json: its countdown raises the
// events in order and its close control settles the request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/content.h"
#include "services/sdk/SimulatedVideo.h"
#include "services_fixture.h"

namespace {

using nlohmann::json;
using services_testing::ServicesTest;
namespace fs = std::filesystem;

// Two levels above the test data directory, so the tests read the game's real content files rather
// than copies made for testing.
const fs::path kContent = fs::path(SMASHBELT_TEST_DATA) / ".." / ".." / "content";

// Draws nothing, like the headless backend, but does not call itself headless.
class WindowLikeBackend : public platform::HeadlessBackend {
 public:
  const char* name() const override { return "window-test"; }
};

class SimulatedVideoTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The raw pointer is kept before the move, since ownership passes to the engine and b is null
    // afterwards.
    auto b = std::make_unique<WindowLikeBackend>();
    backend = b.get();
    engine.setBackend(std::move(b));
  }

  // Must run before the request, because a show without the template fails. An ASSERT in this
  // helper leaves only the helper; the calling test carries on with the failure recorded.
  void useRealOverlay() {
    std::ifstream assets(kContent / "assets" / "frontend.json");
    ASSERT_TRUE(assets);
    const json defs = json::parse(assets);
    for (const auto& [name, def] : defs["sprites"].items()) engine.assets().add("sprite", name, def);
    std::ifstream overlay(kContent / "templates" / "sdk_video.json");
    ASSERT_TRUE(overlay);
    engine.content().addTemplate("sdk_video", json::parse(overlay));
  }

  // Leaves the request made but no frame run since, so each test sees the first events only after
  // its own next step.
  void startWithVideo() {
    useRealOverlay();
    addServiceScenes();
    ASSERT_TRUE(start());
    step();
    bridge().ShowRewardedVideo([this](bool r) { results_.push_back(r); });
  }

  std::vector<std::string> videoEvents() {
    std::vector<std::string> out;
    for (const auto& e : recorded("sdk.ads.event")) out.push_back(e.fields["event"]);
    return out;
  }
  std::string labelText(const std::string& name) {
    engine::Label* l = component<engine::Label>(name);
    return l ? l->text : "<no label " + name + ">";
  }
  engine::SceneObject* overlay() { return find("SimulatedVideo(Clone)"); }

  // One entry for each time the request is settled. Comparing the whole vector with {true}
  // therefore also catches a second callback, and an empty vector means the request is still open.
  std::vector<bool> results_;
};

TEST_F(SimulatedVideoTest, TheCountdownRaisesTheEventsInOrderAndCloseSettles) {
  startWithVideo();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(overlay()->scene(), &engine.world().survivors()) << "a scene load behind the video would remove it";
  EXPECT_TRUE(videoEvents().empty()) << "events raised inside the request";
  step();
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"opened", "started"}));
  EXPECT_EQ(labelText("Countdown"), "Reward in 1 s");
  EXPECT_EQ(labelText("Label"), "Skip");
  // One second after the first frame covers the rest of the countdown, and both the end and the
  // reward arrive within it.
  stepSeconds(1);
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"opened", "started", "ended", "rewarded"}));
  EXPECT_EQ(labelText("Countdown"), "Reward earned");
  EXPECT_EQ(labelText("Label"), "Close");
  EXPECT_EQ(component<engine::Image>("Fill")->fillAmount(), 1.f);
  EXPECT_TRUE(results_.empty()) << "the reward event must not settle the request";

  // Close is looked up under the same name whether its label reads Skip or Close, so one control
  // serves both the early and the normal ending.
  engine::Button* close = component<engine::Button>("Close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->click());
  step();
  EXPECT_EQ(videoEvents().back(), "closed");
  EXPECT_EQ(results_, std::vector<bool>{true});
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(ads().isShowing());
}

TEST_F(SimulatedVideoTest, ClosingEarlyStillGrantsAndSkipsTheEndAndReward) {
  startWithVideo();
  // Ten frames are too few to finish the countdown, so the click lands while the reward is still
  // outstanding.
  step(10);
  ASSERT_TRUE(component<engine::Button>("Close")->click());
  step();
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"opened", "started", "closed"}));
  EXPECT_EQ(results_, std::vector<bool>{true});
  // Twice the second that was enough to finish the countdown in the test above, so a timer left
  // running would have added its events by now.
  stepSeconds(2);
  EXPECT_EQ(videoEvents().size(), 3u) << "a closed video kept counting down";
}

TEST_F(SimulatedVideoTest, TheVideoRunsOnWhileGameTimeStandsStillAndAcrossASceneLoad) {
  startWithVideo();
  // With a scale of 0 game time gains nothing, so only a real-time countdown can deliver all four
  // events (opened, started, ended, rewarded) in the next 1.2 s.
  engine.time().timeScale = 0;
  stepSeconds(1.2f);
  EXPECT_EQ(videoEvents().size(), 4u) << "the countdown follows real time, not game time";
  engine.time().timeScale = 1;
  // The hand-over to scene 1 counts game time, which begins to move again only here. The overlay
  // must still be found after that load and its button must still work.
  stepSeconds(2.75f);
  ASSERT_EQ(engine.activeScene()->buildIndex, 1);
  ASSERT_NE(overlay(), nullptr);
  ASSERT_TRUE(component<engine::Button>("Close")->click());
  step();
  EXPECT_EQ(results_, std::vector<bool>{true});
}

TEST_F(SimulatedVideoTest, WithoutItsTemplateTheShowFailsAndTheRequestWaits) {
  // The real overlay is deliberately not loaded, so the content holds no sdk_video template.
  addServiceScenes();
  ASSERT_TRUE(start());
  step();
  bridge().ShowRewardedVideo([this](bool r) { results_.push_back(r); });
  // Checked without a step in between: a failed show is reported inside the request, while opened
  // and started wait for the next frame.
  EXPECT_EQ(videoEvents(), std::vector<std::string>{"show_failed"});
  EXPECT_NE(logText().find("no template named \"sdk_video\""), std::string::npos) << logText();
  EXPECT_TRUE(results_.empty());
  EXPECT_TRUE(bridge().isRewardPending());
  EXPECT_FALSE(ads().isShowing());
}

}  // namespace
