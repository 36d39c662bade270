// [Services][AdInitializer] The bootstrap's life: start-up order, the
// hand-over to build index 1, surviving loads (first one wins), the back key
// and the exit and rate popups, settings and keys.
#include <gtest/gtest.h>

#include "engine/recorder.h"
#include "services_fixture.h"

namespace {

using services_testing::ServicesTest;

// Runs one services bridge through a session and judges it by what it leaves behind: recorder
// events, log lines, the active scene and the popups' active flags. Each test adds its boot scene
// before start(), and the SDK calls come with the first step() after it. From there game time
// drives the hand-over to the next scene, while the popup and rating methods act at once, without
// another step.
class Bootstrap : public ServicesTest {};

TEST_F(Bootstrap, StartsTheSdksInOrderBeforeItsFirstFrame) {
  addServiceScenes();
  ASSERT_TRUE(start());
  EXPECT_TRUE(sdkKinds().empty()) << "nothing may start before the first frame";
  step();
  const std::vector<std::string> want = {
      "sdk.social.is_initialized", "sdk.social.init",           "sdk.ads.init",
      "sdk.ads.validate",          "sdk.attribution.debug",     "sdk.attribution.init",
      "sdk.attribution.start",     "sdk.push.begin_init",       "sdk.push.opened_handler",
      "sdk.push.settings",         "sdk.push.end_init",         "sdk.push.in_focus_displaying"};
  // Comparing the whole list catches an extra, missing or reordered call, such as social.init
  // before its is_initialized question.
  EXPECT_EQ(sdkKinds(), want);
  EXPECT_EQ(recorded("sdk.push.settings").at(0).fields["settings"],
            nlohmann::json({{"kOSSettingsAutoPrompt", false}, {"kOSSettingsInAppLaunchURL", false}}));
  EXPECT_EQ(recorded("sdk.push.in_focus_displaying").at(0).fields["mode"], 2);
  EXPECT_EQ(recorded("sdk.push.begin_init").at(0).fields["secondId"], "");
  EXPECT_EQ(recorded("sdk.attribution.init").at(0).fields["receiver"], true);
  EXPECT_EQ(recorded("sdk.attribution.debug").at(0).fields["on"], false);
}

TEST_F(Bootstrap, HandsOverToBuildIndexOne2Point7SecondsAfterItsFirstFrameWhateverTheSdksReport) {
  addServiceScenes();
  social().setInitSucceeds(false);
  ads().setAvailable(false);
  ASSERT_TRUE(start());
  step();  // frame 1, game time 1/60: the bridge starts
  // Taken after the first step, so the wait is measured from the bridge's first frame. The loop
  // below stops at frame 400 if no load is recorded, which turns a missing hand-over into a failed
  // assertion instead of a hang.
  const double startedAt = engine.time().time;
  while (recorded("scene.load").empty() && engine.time().frameCount < 400) step();
  ASSERT_EQ(recorded("scene.load").size(), 1u);
  EXPECT_EQ(recorded("scene.load")[0].fields["index"], 1);
  // At 60 steps a second, 2.7 s is 162 frames, counted from frame 1.
  EXPECT_EQ(recorded("scene.load")[0].frame, 1 + 162);
  EXPECT_NEAR(engine.time().time - startedAt, 2.7, 1e-6);
  EXPECT_EQ(engine.activeScene()->buildIndex, 0) << "the load takes effect in the next frame";
  step();
  EXPECT_EQ(engine.activeScene()->buildIndex, 1);
  EXPECT_NE(logText().find("Failed to Initialize the social SDK"), std::string::npos);
}

TEST_F(Bootstrap, SurvivesLoadsWithItsPopupsAndTheFirstCopyWins) {
  addServiceScenes();
  addScene("again", R"({"name": "again", "objects": [
      {"id": "copy", "name": "Copy", "components": [{"type": "AdInitializer"}]}]})");
  ASSERT_TRUE(start());
  step();
  AdInitializer* first = AdInitializer::instance.get();
  ASSERT_NE(first, nullptr);
  stepSeconds(2.8f);
  ASSERT_EQ(engine.activeScene()->name, "next");
  EXPECT_EQ(AdInitializer::instance.get(), first);
  EXPECT_EQ(first->ExitPopup.get(), find("ExitPopup")) << "the popup survives under the bridge";

  // An index into the event list, so that sdkKinds(kindsBefore) later sees just what was recorded
  // from the second load on.
  const std::size_t kindsBefore = engine.recorder().events().size();
  engine.loadScene("again");
  step();
  EXPECT_EQ(AdInitializer::instance.get(), first);
  EXPECT_EQ(find("Copy"), nullptr) << "the later copy removes its object";
  // Longer than the 2.7 s delay: a hand-over scheduled by the copy would have replaced the scene
  // by now.
  stepSeconds(3);
  EXPECT_EQ(engine.activeScene()->name, "again") << "the copy scheduled a second hand-over";
  for (const std::string& k : sdkKinds(kindsBefore)) ADD_FAILURE() << "the copy called the SDKs: " << k;
}

TEST_F(Bootstrap, TheBackKeyShowsTheExitPopupAndOnlyExitNoHidesIt) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step();
  engine::SceneObject* popup = find("ExitPopup");
  ASSERT_NE(popup, nullptr);
  step(3);
  EXPECT_FALSE(popup->activeSelf()) << "shown without the key";
  // The key press is noticed in the next step, whereas ExitNo and ExitYes below show their effect
  // as soon as they return.
  backend->pressBack();
  step();
  EXPECT_TRUE(popup->activeSelf());
  backend->pressBack();
  step();
  EXPECT_TRUE(popup->activeSelf()) << "the key must never hide the popup";
  bridge().ExitNo();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  bridge().ExitYes();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Bootstrap, RateNowOpensTheStorePageAndLogsTheProductName) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step();
  engine::SceneObject* rate = find("RatePopup");
  rate->setActive(true);
  // Marks the log's end so that the comparison covers just the lines RateNow writes.
  const std::size_t before = engine.log().lines().size();
  bridge().RateNow();
  ASSERT_EQ(recorded("open_url").size(), 1u);
  EXPECT_EQ(recorded("open_url")[0].fields["url"], "market://details?id=com.example.smash");
  EXPECT_EQ(engine.log().since(before), std::vector<std::string>{engine.app().productName()});
  EXPECT_TRUE(rate->activeSelf()) << "rating leaves the popup to the scene";
  bridge().RateLater();
  EXPECT_FALSE(rate->activeSelf());
}

TEST_F(Bootstrap, EmptyAuthoredStringsComeFromTheSettingsAndAuthoredOnesWin) {
  // The fields are spliced into the component's JSON behind existing ones, hence the leading
  // comma.
  addServiceScenes(R"(, "packageName": "com.authored.pkg", "ShareLink": "")");
  // No step follows: the values must be in place once start() returns.
  ASSERT_TRUE(start());
  const AdInitializer& b = bridge();
  EXPECT_EQ(b.packageName, "com.authored.pkg");
  EXPECT_EQ(b.ShareLink, "https://example.test/play");
  EXPECT_EQ(b.ShareDescription1, "Share title");
  EXPECT_EQ(b.ShareDescription2, "Share description");
  EXPECT_EQ(b.AdMediationAppKey, "adkey-0123456789abcdef");
  EXPECT_EQ(b.AttributionDevKey, "devkey-0123456789abcdef");
  EXPECT_EQ(b.PushAppID, "11111111-2222-4333-8444-555555555555");
}

TEST_F(Bootstrap, KeysNeverReachTheLogOrTheRecordedEventsInTheClear) {
  addServiceScenes(R"(, "isDebug": true)");
  addScene("pushed", R"({"name": "pushed", "objects": [
      {"id": "push", "name": "Push", "components": [{"type": "PushStarter"}]},
      {"id": "attr", "name": "Attr", "components": [{"type": "AttributionStarter"}]}]})");
  ASSERT_TRUE(start());
  step();
  engine.loadScene("pushed");
  step(2);
  // Two of each, one from the bridge and one from the starter component, show that both sets of
  // keys were used; otherwise the search below could pass because nothing had handled them.
  ASSERT_EQ(recorded("sdk.push.begin_init").size(), 2u);
  ASSERT_EQ(recorded("sdk.attribution.init").size(), 2u);
  const ServiceSettings s = knownSettings();
  std::string everything = logText();
  for (const auto& e : engine.recorder().events()) everything += e.fields.dump() + "\n";
  for (const std::string& key : {s.adMediationAppKey, s.attributionDevKey, s.attributionStarterDevKey, s.pushAppId,
                                 s.pushStarterAppId})
    EXPECT_EQ(everything.find(key), std::string::npos) << key << " appears in:\n" << everything;
  // Finding the first four characters followed by dots, aaaa... for this identifier, shows that
  // the searched text does speak of the key.
  EXPECT_NE(everything.find(ServiceSettings::masked(s.pushStarterAppId)), std::string::npos)
      << "each start-up shows which identifier it used, masked";
}

}  // namespace
