// [Services][Attribution][Push] The conversion callbacks on the bridge and on
// AttributionStarter, and the push start-up of PushStarter beside the bridge.
#include <gtest/gtest.h>

#include "engine/recorder.h"
#include "services/AttributionStarter.h"
#include "services/PushStarter.h"
#include "services_fixture.h"

namespace {

using nlohmann::json;
using services_testing::ServicesTest;
using Callback = sdk::DesktopAttribution::Callback;

// The bridge and AttributionStarter must treat the callbacks alike, so both go through the same
// check here; who only labels the failure messages.
class Starters : public ServicesTest {
 protected:
  // The SDK log entries ("tag" and "text") recorded since `since`.
  std::vector<json> sdkLogs(std::size_t since) {
    // Starting at an index keeps earlier entries out, so a caller can take the recorder's size,
    // act, and see only what the act caused.
    std::vector<json> out;
    const auto& all = engine.recorder().events();
    for (std::size_t i = since; i < all.size(); ++i)
      if (all[i].kind == "sdk.attribution.log") out.push_back(all[i].fields);
    return out;
  }

  // Needs a receiver that was registered by a start() with conversion data switched on; without
  // one, raise returns false and the first expectation fails.
  void expectCallbacksDelivered(const char* who) {
    struct Case {
      Callback callback;
      const char* text;
      const char* tag;
      bool converts;
    };
    // The two callbacks that carry data get JSON text and must convert it once. The two failure
    // callbacks get a plain message such as "timeout", which must be logged but not converted.
    const Case cases[] = {
        {Callback::ConversionDataSuccess, R"({"install_status": "organic"})", "didReceiveConversionData", true},
        {Callback::ConversionDataFail, "timeout", "didReceiveConversionDataWithError", false},
        {Callback::AppOpenAttribution, R"({"link": "x"})", "onAppOpenAttribution", true},
        {Callback::AppOpenAttributionFailure, "no link", "onAppOpenAttributionFailure", false},
    };
    for (const Case& c : cases) {
      const std::size_t before = engine.recorder().events().size();
      EXPECT_TRUE(attribution().raise(c.callback, c.text)) << who << " " << c.tag;
      // Comparing with a one-element vector demands exactly one log entry, with the raw text
      // passed on unchanged.
      EXPECT_EQ(sdkLogs(before), std::vector<json>{json({{"tag", c.tag}, {"text", c.text}})}) << who << " " << c.tag;
      std::size_t conversions = 0;
      // Conversions are counted over the same range of events, so one made for an earlier callback
      // in the loop is not counted again.
      for (std::size_t i = before; i < engine.recorder().events().size(); ++i)
        conversions += engine.recorder().events()[i].kind == "sdk.attribution.convert" ? 1 : 0;
      EXPECT_EQ(conversions, c.converts ? 1u : 0u) << who << " " << c.tag;
    }
  }
};

TEST_F(Starters, TheBridgeReceivesConversionCallbacksOnlyWhenAskedTo) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step();
  expectCallbacksDelivered("bridge");
}

TEST_F(Starters, WithoutConversionDataNoReceiverIsGivenAndNoCallbackRuns) {
  // The argument is spliced into the component's JSON after its existing fields, hence the leading
  // comma.
  addServiceScenes(R"(, "getConversionData": false)");
  ASSERT_TRUE(start());
  step();
  EXPECT_EQ(recorded("sdk.attribution.init").at(0).fields["receiver"], false);
  const std::size_t before = engine.recorder().events().size();
  // The payload "{}" is valid JSON, so a false result comes from the absent receiver and not from
  // the text.
  for (Callback c : {Callback::ConversionDataSuccess, Callback::ConversionDataFail, Callback::AppOpenAttribution,
                     Callback::AppOpenAttributionFailure})
    EXPECT_FALSE(attribution().raise(c, "{}"));
  EXPECT_TRUE(sdkLogs(before).empty());
}

TEST_F(Starters, AttributionStarterStartsTheSdkWithItsOwnKeyAndBehavesLikeTheBridge) {
  // The scene holds nothing but the starter, so the list of SDK calls below is entirely its own,
  // and the order debug, init, start is the one it must keep.
  addScene("solo", R"({"name": "solo", "objects": [
      {"id": "a", "name": "Attr", "components": [{"type": "AttributionStarter", "isDebug": true, "getConversionData": true}]}]})");
  ASSERT_TRUE(start());
  step();
  EXPECT_EQ(sdkKinds(), (std::vector<std::string>{"sdk.attribution.debug", "sdk.attribution.init", "sdk.attribution.start"}));
  EXPECT_EQ(recorded("sdk.attribution.debug")[0].fields["on"], true);
  // The recorder holds the key in masked form, so the expected key has to go through the same
  // masking before the two can match.
  EXPECT_EQ(recorded("sdk.attribution.init")[0].fields["devKey"], ServiceSettings::masked("starterkey-0123456789abcdef"));
  expectCallbacksDelivered("AttributionStarter");

  // A receiver that died gets nothing, and nothing breaks.
  engine.world().destroy(*find("Attr"));
  // The destroyed object is given a frame to go before the SDK tries to call its receiver.
  step();
  EXPECT_FALSE(attribution().raise(Callback::ConversionDataFail, "late"));
}

TEST_F(Starters, PushStarterRunsTheSameStartUpWithItsBuiltInIdentifierAndSurvivesLoads) {
  addServiceScenes(R"(, "getConversionData": false)",
                   R"(, {"id": "push", "name": "Push", "components": [{"type": "PushStarter"}]})");
  ASSERT_TRUE(start());
  step();
  const auto begins = recorded("sdk.push.begin_init");
  ASSERT_EQ(begins.size(), 2u) << "the push start-up runs once for each identifier";
  std::vector<std::string> ids = {begins[0].fields["appId"], begins[1].fields["appId"]};
  // Sorting makes the check independent of which of the two components starts first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{ServiceSettings::masked("11111111-2222-4333-8444-555555555555"),
                                           ServiceSettings::masked("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")}));
  EXPECT_EQ(recorded("sdk.push.end_init").size(), 2u);
  // Entries 0 and 1 come from the two start-ups. Equal fields mean that the settings do not depend
  // on which identifier was used.
  EXPECT_EQ(recorded("sdk.push.settings").at(1).fields, recorded("sdk.push.settings").at(0).fields);
  EXPECT_EQ(recorded("sdk.push.in_focus_displaying").at(1).fields["mode"], 2);
  stepSeconds(3);
  // The load has to have happened, or finding Push below would say nothing about surviving it.
  ASSERT_EQ(engine.activeScene()->buildIndex, 1);
  EXPECT_NE(find("Push"), nullptr);
  EXPECT_EQ(recorded("sdk.push.begin_init").size(), 2u) << "a surviving starter does not start again";
  EXPECT_TRUE(sdks().desktopPush()->raiseNotificationOpened({"n1", "", json::object()}))
      << "an opened notification reaches the (empty) handler";
}

}  // namespace
