// [Services][Social] The bridge's social network calls: start-up and app
// activation, the hide callback and the time scale, the friends query's
// answers, and the exact values of the scene-control operations.
#include <gtest/gtest.h>

#include "engine/recorder.h"
#include "engine/reflect_table.h"
#include "services_fixture.h"

namespace {

using nlohmann::json;
using services_testing::ServicesTest;

class Social : public ServicesTest {};

TEST_F(Social, InitialisationCompletesOnTheNextFrameAndThenActivatesTheApp) {
  addServiceScenes();
  ASSERT_TRUE(start());
  // The first frame records the init call; its completion, and with it the activation, belongs to
  // the second frame.
  step();
  EXPECT_TRUE(recorded("sdk.social.activate").empty()) << "activated before the SDK finished starting";
  EXPECT_EQ(recorded("sdk.social.init").at(0).fields["storedLogin"], false);
  step();
  ASSERT_EQ(recorded("sdk.social.activate").size(), 1u);
  EXPECT_EQ(recorded("sdk.social.activate")[0].frame, 2);
}

TEST_F(Social, AnSdkAlreadyStartedIsOnlyToldTheAppIsActive) {
  addServiceScenes();
  // Set before start(), so that the bridge already finds the SDK running when its scene comes up
  // and has no reason to initialise it.
  social().setInitialized(true);
  ASSERT_TRUE(start());
  step(3);
  EXPECT_EQ(recorded("sdk.social.init").size(), 0u);
  EXPECT_EQ(recorded("sdk.social.activate").size(), 1u);
}

TEST_F(Social, AFailedStartIsLoggedAndNothingElseHappens) {
  addServiceScenes();
  social().setInitSucceeds(false);
  ASSERT_TRUE(start());
  step(3);
  EXPECT_EQ(recorded("sdk.social.activate").size(), 0u);
  EXPECT_EQ(countLines("Failed to Initialize the social SDK"), 1u);
}

TEST_F(Social, TheSdksOwnScreenStopsGameTimeUntilTheGameShowsAgain) {
  addServiceScenes();
  ASSERT_TRUE(start());
  // raiseHide returns whether a callback was there to take it. Its argument tells whether the game
  // is shown: false covers the game, true brings it back.
  EXPECT_FALSE(social().raiseHide(false)) << "no hide callback exists before the SDK is started";
  step(2);
  ASSERT_TRUE(social().raiseHide(false));
  EXPECT_EQ(engine.time().timeScale, 0.f);
  // Exact comparison of doubles is sound here, because at a time scale of 0 each frame adds
  // nothing to the game time.
  const double frozen = engine.time().time;
  step(30);
  EXPECT_EQ(engine.time().time, frozen);
  EXPECT_EQ(engine.activeScene()->buildIndex, 0);
  ASSERT_TRUE(social().raiseHide(true));
  EXPECT_EQ(engine.time().timeScale, 1.f);
  // The 30 covered frames gave no game time towards the hand-over, so these 2.7 s have to supply
  // what was left of the wait.
  stepSeconds(2.7f);
  EXPECT_EQ(engine.activeScene()->buildIndex, 1) << "the hand-over waits out the covered time, then happens";
}

TEST_F(Social, TheFriendsQueryKeepsDataOnlyFromAnObjectThatHasIt) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step(2);
  // The answer is set before the query is sent, and is delivered on the step after it. Each round
  // below follows the same order.
  social().setGraphResponse(R"({"data": [{"id": "7"}]})");
  bridge().GetfriendsPlaying();
  ASSERT_EQ(recorded("sdk.social.graph").size(), 1u);
  EXPECT_EQ(recorded("sdk.social.graph")[0].fields, json({{"path", "/me/friends"}, {"method", "GET"}}));
  EXPECT_TRUE(bridge().friendsPlaying().is_null()) << "answered before the next frame";
  step();
  // This value is the baseline for the bad answers: each of them must leave it untouched, neither
  // cleared nor replaced.
  const json kept = json::array({{{"id", "7"}}});
  ASSERT_EQ(bridge().friendsPlaying(), kept);

  struct Case {
    const char* id;
    const char* answer;
  };
  // The first three texts and the last one fail to parse. The others are valid JSON but are not an
  // object with "data" at its top level; the array and the nested case hold such a key one level
  // too deep.
  const Case bad[] = {
      {"empty", ""},
      {"not json", "nope"},
      {"cut short", R"({"data": [1)"},
      {"an array", R"([{"data": 1}])"},
      {"a string", R"("data")"},
      {"a number", "12"},
      {"null", "null"},
      {"no data", R"({"friends": []})"},
      {"data one level down", R"({"paging": {"data": 1}})"},
      {"not UTF-8", "{\"data\": \"\xff\"}"},
  };
  for (const Case& c : bad) {
    social().setGraphResponse(c.answer);
    bridge().GetfriendsPlaying();
    // The mark is taken after the query, so only lines logged while the answer is handled count
    // against the bad case.
    const std::size_t before = engine.log().lines().size();
    step();
    EXPECT_EQ(bridge().friendsPlaying(), kept) << c.id;
    EXPECT_EQ(engine.log().since(before).size(), 0u) << c.id << ": a bad answer ends quietly";
  }
  // The earlier array is still held at this point, so a null afterwards shows that the stored
  // value was overwritten. The test is for the key's presence, not for a non-null value.
  social().setGraphResponse(R"({"data": null, "extra": 1})");
  bridge().GetfriendsPlaying();
  step();
  EXPECT_TRUE(bridge().friendsPlaying().is_null()) << "a present \"data\" is taken whatever it holds";
}

TEST_F(Social, SceneControlOperationsSendExactlyTheseValues) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step(2);
  // The method is a name rather than a member pointer, because scene controls reach these
  // operations through the reflection table and a missing entry there would break them.
  struct Case {
    const char* method;
    const char* kind;
    json fields;
  };
  // The fields are compared as whole JSON values, so a missing or an extra key fails, and so does
  // a number in place of a string: the revenue must be the text "-200", while the amount is the
  // number 20.
  const Case cases[] = {
      {"SocialLogin", "sdk.social.login", {{"permissions", {"public_profile", "email", "user_friends"}}}},
      {"SocialLogout", "sdk.social.logout", json::object()},
      {"SocialShare", "sdk.social.share",
       {{"contentUrl", "https://example.test/play"},
        {"title", "Share title"},
        {"description", "Share description"},
        {"photoUrl", "https://example.test/play"}}},
      {"TestEventSocial", "sdk.social.purchase",
       {{"amount", 20.0}, {"currency", "USD"}, {"parameters", {{"mygame_packagename", "com.example.smash"}}}}},
      {"TestEvent", "sdk.attribution.event",
       {{"name", "cancel_purchase"},
        {"values", {{"currency", "USD"}, {"revenue", "-200"}, {"quantity", "1"}, {"content_type", "category_a"}}}}},
  };
  // One bridge serves all the cases, so each compares the recorder's size before and after its
  // call. Growth by exactly one also makes back() the event that this call produced.
  for (const Case& c : cases) {
    const std::size_t before = engine.recorder().events().size();
    const engine::MethodInfo* m = bridge().type().method(c.method);
    ASSERT_NE(m, nullptr) << c.method << " is not callable by name (scene controls need it)";
    std::string error;
    // Problems in a call by name come back through the error text, which is why it is asserted
    // empty before the events are looked at.
    m->call(bridge(), {}, error);
    ASSERT_EQ(error, "") << c.method;
    const auto& all = engine.recorder().events();
    ASSERT_EQ(all.size(), before + 1) << c.method << " makes exactly one SDK call";
    EXPECT_EQ(all.back().kind, c.kind) << c.method;
    EXPECT_EQ(all.back().fields, c.fields) << c.method;
  }
}

}  // namespace
