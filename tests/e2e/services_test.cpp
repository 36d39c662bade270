// [Services][E2E] Over the real binary and content: boot, loading screen and
// play scene at their times, the exit popup, and the driver's ads and social
// ops, including the rewarded-video contract seen from a scene control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;
namespace fs = std::filesystem;

// The content folder is found from the test data path by going up two levels. The fixture at the
// end copies it, while the tests without that fixture start the driver with no content argument.
const fs::path kContent = fs::path(SMASHBELT_TEST_DATA) / ".." / ".." / "content";

// Asks for the log from position 0 on every call, so the result covers the whole session so far.
// Counts therefore add up across a test: a size that stays at 1 after a second action means that
// the action added no such event.
std::vector<json> eventsOfKind(DriverProcess& d, const std::string& kind) {
  const json reply = d.send({{"op", "events"}, {"since", 0}});
  std::vector<json> out;
  for (const json& e : reply["events"])
    if (e["kind"] == kind) out.push_back(e);
  return out;
}

json call(DriverProcess& d, const std::string& path, const std::string& component, const std::string& method) {
  return d.send({{"op", "call"}, {"path", path}, {"component", component}, {"method", method}});
}

// The script drives one session by absolute frame numbers, checks the same hand-overs in the event
// log, then goes through the loading screen a second time to show that the play scene is rebuilt.
TEST(ServicesE2E, BootHandsOverToTheLoadingScreenAndThenThePlaySceneAtTheirTimes) {
  DriverProcess d;
  struct Case {
    int toFrame;
    int sceneIndex;
    const char* caption;  // the loading screen's, when it is up
  };
  // Frame 1 starts the bridge (game time 1/60); 2.7 s later, at frame 163, it
  // asks for index 1, which is up from frame 164; the loading screen asks
  // for index 2 two seconds after it started (frame 284), up from frame 285.
  const Case cases[] = {
      {1, 0, nullptr},       {162, 0, nullptr},     {163, 0, nullptr}, {164, 1, "0%"},
      {175, 1, "0%"},        {176, 1, "10%"},       {272, 1, "90%"},   {283, 1, "90%"},
      {284, 1, "100%"},      {285, 2, nullptr},
  };
  int frame = 0;
  for (const Case& c : cases) {
    // Steps by the difference from the last case, so the table must stay in rising frame order:
    // from 1 to 162 is a step of 161 frames.
    const json r = d.step(c.toFrame - frame);
    frame = c.toFrame;
    ASSERT_EQ(r["frame"], c.toFrame);
    EXPECT_EQ(r["sceneIndex"], c.sceneIndex) << "frame " << c.toFrame;
    // A null caption skips the lookup, since those rows fall in scenes where the loading screen is
    // not up.
    if (c.caption) {
      EXPECT_EQ(d.find("Canvas/Percent")["text"], c.caption) << "frame " << c.toFrame;
    }
  }
  EXPECT_EQ(d.step(0)["scene"], "menu");
  const std::vector<json> loads = eventsOfKind(d, "scene.load");
  // A load is logged on the frame that asks for it, one before the scene index changes: 163 in the
  // log, 164 in the table.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["index"], 1);
  EXPECT_EQ(loads[0]["frame"], 163);
  EXPECT_EQ(loads[1]["index"], 2);
  EXPECT_EQ(loads[1]["frame"], 284);

  // The bridge and the sound player came along; the splash did not.
  EXPECT_EQ(d.find("AdInitializer")["found"], true);
  EXPECT_EQ(d.find("SoundManager")["found"], true);
  EXPECT_EQ(d.find("Splash")["found"], false);

  // Back to index 1: through the loading screen to a fresh play scene.
  const json camera = d.send({{"op", "find"}, {"tag", "MainCamera"}});
  ASSERT_EQ(camera["found"], true);
  // The camera is switched off as a marker. If the old play scene were kept, it would still be off
  // at the end; a newly built one has it on again.
  ASSERT_EQ(d.send({{"op", "activate"}, {"path", camera["path"]}, {"active", false}})["ok"], true);
  ASSERT_EQ(call(d, "AdInitializer", "AdInitializer", "LoadFirstScene")["ok"], true);
  EXPECT_EQ(d.step(1)["sceneIndex"], 1);
  EXPECT_EQ(d.find("Canvas/Percent")["text"], "0%");
  // The same two seconds as on the first pass: index 1 came up on the step before, holds for 120
  // more frames, and gives way to index 2 on the next.
  EXPECT_EQ(d.step(120)["sceneIndex"], 1);
  EXPECT_EQ(d.step(1)["sceneIndex"], 2);
  EXPECT_EQ(d.find(camera["path"])["active"], true) << "the play scene was not built afresh";
  EXPECT_EQ(d.finish(), 0);
}

TEST(ServicesE2E, TheBackKeyOpensTheExitPopupAndItsButtonsAnswer) {
  DriverProcess d;
  d.step(1);
  const std::string popup = "AdInitializer/PopupCanvas/ExitPopup";
  EXPECT_EQ(d.find(popup)["active"], false);
  // The key is only queued here; the popup is looked for after a step. The clicks below are
  // checked with no step between.
  d.send({{"op", "key"}, {"key", "back"}});
  d.step(1);
  EXPECT_EQ(d.find(popup)["active"], true);
  ASSERT_EQ(d.click(popup + "/Panel/No")["ok"], true);
  EXPECT_EQ(d.find(popup)["active"], false);

  // The popup lives on the bridge, so it works in the play scene too.
  d.stepSeconds(5);
  // Five seconds are about 300 frames at 60 a second, past frame 285 where the play scene comes
  // up, so this key press reaches the popup there.
  d.send({{"op", "key"}, {"key", "back"}});
  EXPECT_EQ(d.step(1)["sceneIndex"], 2);
  ASSERT_EQ(d.find(popup)["activeInScene"], true);
  ASSERT_EQ(d.click(popup + "/Panel/Yes")["ok"], true);
  // Quitting shows up as an event and the driver still answers this query, so the session is ended
  // separately by finish.
  EXPECT_EQ(eventsOfKind(d, "quit").size(), 1u);
  EXPECT_EQ(d.finish(), 0);
}

TEST(ServicesE2E, BadServicesRequestsGetClearErrorsAndTheSessionGoesOn) {
  DriverProcess d;
  struct Case {
    const char* id;
    json request;
    const char* errorPart;
  };
  // No frame is stepped before or between these requests. The last row depends on that, because
  // its hide callback does not exist until the social SDK has started.
  const Case cases[] = {
      {"ads: nothing asked", {{"op", "ads"}}, "needs \"available\""},
      {"ads: availability not a bool", {{"op", "ads"}, {"available", "yes"}}, "true or false"},
      {"ads: unknown event", {{"op", "ads"}, {"event", "paused"}}, "must be one of opened, started"},
      {"ads: event not a string", {{"op", "ads"}, {"event", 3}}, "must be one of"},
      {"social: nothing asked", {{"op", "social"}}, "needs \"event\""},
      {"social: unknown event", {{"op", "social"}, {"event", "show"}, {"shown", true}}, "only event is \"hide\""},
      {"social: hide without shown", {{"op", "social"}, {"event", "hide"}}, "needs \"shown\""},
      {"social: response not text", {{"op", "social"}, {"graphResponse", 5}}, "must be a string"},
      {"social: hide before the SDK starts", {{"op", "social"}, {"event", "hide"}, {"shown", false}}, "no hide callback yet"},
  };
  for (const Case& c : cases) {
    const json r = d.send(c.request);
    EXPECT_EQ(r["ok"], false) << c.id;
    // A reply without an error text yields an empty string here, so the case fails with the reply
    // printed instead of throwing.
    EXPECT_NE(r.value("error", "").find(c.errorPart), std::string::npos) << c.id << ": " << r.dump();
  }
  EXPECT_EQ(d.step(1)["ok"], true);
  EXPECT_EQ(d.finish(), 0);
}

TEST(ServicesE2E, TheSocialScreenStopsGameTimeAndGraphAnswersAreConfigurable) {
  DriverProcess d;
  d.step(2);  // the social SDK finishes starting on the frame after it is asked
  ASSERT_EQ(d.send({{"op", "social"}, {"event", "hide"}, {"shown", false}})["ok"], true);
  // The time is read after one step in the stopped state, so the next 60 frames can be compared
  // with it exactly.
  const double frozen = d.step(1)["time"];
  EXPECT_EQ(d.step(60)["time"], frozen);
  EXPECT_EQ(d.step(0)["sceneIndex"], 0) << "the hand-over ran in stopped time";
  ASSERT_EQ(d.send({{"op", "social"}, {"event", "hide"}, {"shown", true}})["ok"], true);
  EXPECT_GT(d.step(1)["time"].get<double>(), frozen);

  // The answer is valid JSON but an array, not an object. Its six characters are the length
  // expected in the event below.
  ASSERT_EQ(d.send({{"op", "social"}, {"graphResponse", "[1, 2]"}})["ok"], true);
  ASSERT_EQ(call(d, "AdInitializer", "AdInitializer", "GetfriendsPlaying")["ok"], true);
  d.step(1);
  const std::vector<json> answers = eventsOfKind(d, "sdk.social.event");
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back()["event"], "graph_result");
  EXPECT_EQ(answers.back()["length"], 6);
  EXPECT_EQ(d.step(1)["ok"], true) << "a non-object answer ended the session";
  EXPECT_EQ(d.finish(), 0);
}

// The real content with a TestAllExample control under the bridge.
class WithTestControl : public ::testing::Test {
 protected:
  // Works on a private copy of the content, so the edited boot scene never touches the real one.
  void SetUp() override {
    fs::copy(kContent, dir_.path(), fs::copy_options::recursive);
    std::ifstream in(dir_ / "scenes" / "boot.json");
    json boot = json::parse(in);
    // Closed before the same file is opened again for writing below.
    in.close();
    bool placed = false;
    for (json& o : boot["objects"])
      if (o.value("id", "") == "services") {
        // The control names its child by id, and the child starts inactive so that its becoming
        // active can stand for the granted reward.
        o["children"].push_back({{"id", "test_all"},
                                 {"name", "TestAllExample"},
                                 {"components", {{{"type", "TestAllExample"}, {"testRV", "test_rv"}}}},
                                 {"children", {{{"id", "test_rv"}, {"name", "TestRV"}, {"active", false}}}}});
        placed = true;
      }
    // A fatal failure in SetUp keeps the test body from running against unchanged content.
    ASSERT_TRUE(placed) << "boot.json has no object with id \"services\"";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a driver reads it.
    std::ofstream(dir_ / "scenes" / "boot.json") << boot.dump(1);
  }
  testing_support::TempFolder dir_{"smashbelt-services-e2e"};
};

TEST_F(WithTestControl, ARequestWaitsForTheClosedEventUnlessNoVideoIsAvailable) {
  DriverProcess d({"--content", dir_.string()});
  const std::string rv = "AdInitializer/TestAllExample/TestRV";
  d.step(1);
  ASSERT_EQ(call(d, "AdInitializer/TestAllExample", "TestAllExample", "showRewardedAD")["ok"], true);
  EXPECT_EQ(call(d, "AdInitializer", "AdInitializer", "isRewardPending")["result"], true);
  ASSERT_EQ(eventsOfKind(d, "sdk.ads.show").size(), 1u);
  // Each event gets a frame of its own to act in, and even "rewarded" must leave the child
  // inactive: the grant waits for "closed".
  for (const char* e : {"opened", "started", "ended", "rewarded"}) {
    ASSERT_EQ(d.send({{"op", "ads"}, {"event", e}})["ok"], true) << e;
    d.step(1);
    EXPECT_EQ(d.find(rv)["active"], false) << "granted at " << e;
  }
  ASSERT_EQ(d.send({{"op", "ads"}, {"event", "closed"}})["ok"], true);
  EXPECT_EQ(d.find(rv)["active"], true);
  EXPECT_EQ(call(d, "AdInitializer", "AdInitializer", "isRewardPending")["result"], false);

  std::vector<std::string> raised;
  for (const json& e : eventsOfKind(d, "sdk.ads.event")) raised.push_back(e["event"]);
  EXPECT_EQ(raised, (std::vector<std::string>{"opened", "started", "ended", "rewarded", "closed"}));

  // Switched off again, otherwise the first grant would make the next check pass by itself.
  d.send({{"op", "activate"}, {"path", rv}, {"active", false}});
  ASSERT_EQ(d.send({{"op", "ads"}, {"available", false}})["ok"], true);
  ASSERT_EQ(call(d, "AdInitializer/TestAllExample", "TestAllExample", "showRewardedAD")["ok"], true);
  EXPECT_EQ(d.find(rv)["active"], true) << "no video: granted inside the request";
  // Still the one show from the first request, so the second was granted without showing a video.
  EXPECT_EQ(eventsOfKind(d, "sdk.ads.show").size(), 1u);
  const json log = d.send({{"op", "log"}, {"since", 0}});
  bool said = false;
  for (const json& l : log["lines"]) said = said || l == "rewarded Video Not available";
  EXPECT_TRUE(said);
  EXPECT_EQ(d.finish(), 0);
}

}  // namespace
