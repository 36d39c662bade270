// [Services][RewardedVideo] The bridge's rewarded-video contract over the
// desktop ad SDK, headless: the test raises the SDK's events itself.
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace {

using services_testing::ServicesTest;
using VideoEvent = sdk::DesktopAdMediation::VideoEvent;

// Plays the ad SDK's part against the bridge: a request goes in through ShowRewardedVideo, the
// test raises SDK events, and the callback, the pending flag and the log show what came of it. A
// request with no video available settles before the call returns; otherwise it waits for Closed
// or for VideoWatchedSuccessfully, and the reward event by itself leaves it pending. Scripted
// cases share calls_ and current_, which note each callback along with the step it ran in.
class RewardedVideo : public ServicesTest {
 protected:
  // A fatal failure here makes gtest skip the test body, which would otherwise use a bridge that
  // did not start.
  void SetUp() override {
    addServiceScenes();
    ASSERT_TRUE(start());
    step();
  }

  // Runs one script step. "A", "B": a request whose callback notes
  // "<name>=<result>@<step>"; "avail:true|false": the SDK's availability;
  // "watched:true|false": VideoWatchedSuccessfully; otherwise an SDK event.
  void run(const std::string& what) {
    if (what == "A" || what == "B") {
      bridge().ShowRewardedVideo([this, what](bool rewarded) {
        // current_ is read when the callback runs, not when the request is made, so the note gives
        // the step that settled it: A=true@5 for a request of step 0 closed in step 5. The name is
        // captured by copy because the callback can outlive this call.
        calls_.push_back(what + "=" + (rewarded ? "true" : "false") + "@" + std::to_string(current_));
      });
    } else if (what.starts_with("avail:")) {
      ads().setAvailable(what == "avail:true");
    } else if (what.starts_with("watched:")) {
      bridge().VideoWatchedSuccessfully(what == "watched:true");
    } else {
      VideoEvent e{};
      // The assertion returns from run alone, so a misspelt step raises nothing and fails with its
      // name.
      ASSERT_TRUE(sdk::DesktopAdMediation::videoEventByName(what, e)) << what;
      ads().raise(e);
    }
  }

  std::vector<std::string> calls_;
  int current_ = 0;
};

TEST_F(RewardedVideo, EachRequestSettlesAtMostOnceAndOnlyTheLatestCallbackRuns) {
  struct Case {
    const char* id;
    bool available;
    std::vector<std::string> steps;
    std::vector<std::string> wantCalls;  // in order; "@k": during step k
    bool wantPending;
  };
  // With two requests before a close, B replaces A's callback at step 1 and the close at step 2
  // yields B=true@2 alone. With the video gone while pending, B settles inside its own request and
  // A's callback is dropped.
  const Case cases[] = {
      {"no video: settled inside the request", false, {"A"}, {"A=true@0"}, false},
      {"no video, twice", false, {"A", "B"}, {"A=true@0", "B=true@1"}, false},
      {"watched to the end", true, {"A", "opened", "started", "ended", "rewarded", "closed"}, {"A=true@5"}, false},
      {"closed before its end", true, {"A", "opened", "started", "closed"}, {"A=true@3"}, false},
      {"the reward alone settles nothing", true, {"A", "opened", "started", "ended", "rewarded"}, {}, true},
      {"two requests before a close", true, {"A", "B", "closed"}, {"B=true@2"}, false},
      {"a close with nothing pending", true, {"closed"}, {}, false},
      {"a show failure keeps it pending", true, {"A", "show_failed"}, {}, true},
      {"a show failure, then a close", true, {"A", "show_failed", "closed"}, {"A=true@2"}, false},
      {"a show failure, then a new request", true, {"A", "show_failed", "B", "closed"}, {"B=true@3"}, false},
      {"a second close after settling", true, {"A", "closed", "closed"}, {"A=true@1"}, false},
      {"settled by hand with false", true, {"A", "watched:false"}, {"A=false@1"}, false},
      {"video gone while pending", true, {"A", "avail:false", "B"}, {"B=true@2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    calls_.clear();
    // The callback goes before the close is raised: after a case that ended pending, such as the
    // reward alone, this close would otherwise call it and add a stray entry to calls_.
    bridge().RewardSuccessEvent = nullptr;
    ads().raise(VideoEvent::Closed);  // no video left up from the last case
    ads().setAvailable(c.available);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // Set first, because without a video the callback fires inside run() and notes this step.
      current_ = static_cast<int>(i);
      run(c.steps[i]);
    }
    EXPECT_EQ(calls_, c.wantCalls);
    EXPECT_EQ(bridge().isRewardPending(), c.wantPending);
  }
}

TEST_F(RewardedVideo, NoVideoIsLoggedAndAPendingRequestLogsTheCloseFirst) {
  ads().setAvailable(false);
  const std::size_t before = engine.log().lines().size();
  // Starts false, so that true afterwards proves both that the callback ran before the call
  // returned and that it was given true.
  bool got = false;
  bridge().ShowRewardedVideo([&](bool r) { got = r; });
  EXPECT_TRUE(got);
  EXPECT_EQ(engine.log().since(before), std::vector<std::string>{"rewarded Video Not available"});
  EXPECT_EQ(recorded("sdk.ads.show").size(), 0u);  // nothing asked of the SDK beyond availability

  ads().setAvailable(true);
  std::vector<std::string> order;
  bridge().ShowRewardedVideo([&](bool) { order.push_back("callback"); });
  EXPECT_EQ(recorded("sdk.ads.show").size(), 1u);
  const std::size_t mark = engine.log().lines().size();
  ads().raise(VideoEvent::Closed);
  for (const auto& l : engine.log().since(mark)) order.push_back(l);
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "RewardedVideoAdClosedEvent"}))
      << "the callback runs inside the closed handler, after its log line is written";
}

TEST_F(RewardedVideo, ACallbackMayAskForTheNextVideoAtOnce) {
  int second = 0;
  // The outer callback runs within the closed handler and stores a new one, so the bridge has to
  // let go of the first callback before running it; clearing it afterwards would wipe the
  // follow-up.
  bridge().ShowRewardedVideo([&](bool) { bridge().ShowRewardedVideo([&](bool) { ++second; }); });
  ads().raise(VideoEvent::Closed);
  EXPECT_TRUE(bridge().isRewardPending()) << "the follow-up request was dropped when the first was cleared";
  // The close that settled the first request must not settle the second as well.
  EXPECT_EQ(second, 0);
  ads().raise(VideoEvent::Closed);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(bridge().isRewardPending());
}

TEST_F(RewardedVideo, HandlersAreAddedAtEveryEnablingAndNeverRemoved) {
  sdk::AdMediationEvents& ev = ads().events();
  // The enabling at start-up accounts for the single handler; switching off and on again makes it
  // two.
  EXPECT_EQ(ev.RewardedVideoAdClosedEvent.handlerCount(), 1u);
  EXPECT_EQ(ev.ImpressionSuccessEvent.handlerCount(), 1u);
  bridge().setEnabled(false);
  EXPECT_EQ(ev.RewardedVideoAdClosedEvent.handlerCount(), 1u);
  bridge().setEnabled(true);
  EXPECT_EQ(ev.RewardedVideoAdClosedEvent.handlerCount(), 2u);
  EXPECT_EQ(ev.BannerAdLeftApplicationEvent.handlerCount(), 2u);

  int calls = 0;
  bridge().ShowRewardedVideo([&](bool) { ++calls; });
  ads().raise(VideoEvent::Closed);
  EXPECT_EQ(calls, 1) << "the second handler must find the request settled";
  // Both handlers log the close, though just the first found a request to settle.
  EXPECT_EQ(countLines("RewardedVideoAdClosedEvent"), 2u);
}

TEST_F(RewardedVideo, EveryHandlerWritesOneLineNamingItsEventAndValues) {
  sdk::AdMediationEvents& ev = ads().events();
  const sdk::SdkError err{42, "no fill"};
  const sdk::SdkPlacement placement{"Main", "Coins", 5};
  struct Case {
    const char* id;
    std::function<void()> raise;
    std::vector<std::string> want;
  };
  // Events are raised on the event objects themselves rather than through ads().raise, so each
  // handler receives exactly the values in its row.
  const Case cases[] = {
      {"availability", [&] { ev.RewardedVideoAvailabilityChangedEvent.raise(true); },
       {"RewardedVideoAvailabilityChangedEvent: available = true"}},
      {"rewarded", [&] { ev.RewardedVideoAdRewardedEvent.raise(placement); },
       {"RewardedVideoAdRewardedEvent: placement = Main, reward = Coins, amount = 5"}},
      {"show failed", [&] { ev.RewardedVideoAdShowFailedEvent.raise(err); },
       {"RewardedVideoAdShowFailedEvent: code = 42, description = no fill"}},
      {"demand-only load failed", [&] { ev.RewardedVideoAdLoadFailedDemandOnlyEvent.raise("inst7", err); },
       {"RewardedVideoAdLoadFailedDemandOnlyEvent: instance = inst7, code = 42, description = no fill"}},
      {"offerwall credited", [&] { ev.OfferwallAdCreditedEvent.raise({{"credits", "10"}, {"totalCredits", "30"}}); },
       {"OfferwallAdCreditedEvent: credits = 10, totalCredits = 30"}},
      {"offerwall credited without values", [&] { ev.OfferwallAdCreditedEvent.raise({}); },
       {"OfferwallAdCreditedEvent: credits = (none), totalCredits = (none)"}},
      {"interstitial", [&] { ev.InterstitialAdClosedDemandOnlyEvent.raise("i2"); },
       {"InterstitialAdClosedDemandOnlyEvent: instance = i2"}},
      {"banner", [&] { ev.BannerAdScreenDismissedEvent.raise(); }, {"BannerAdScreenDismissedEvent"}},
      {"impression: two lines", [&] { ev.ImpressionSuccessEvent.raise({"ad shown", {{"revenue", 0.01}}}); },
       {"ImpressionSuccessEvent: ad shown", R"(ImpressionSuccessEvent all data: {"revenue":0.01})"}},
  };
  for (const Case& c : cases) {
    const std::size_t before = engine.log().lines().size();
    c.raise();
    // The whole list is compared, so an extra line fails as well as a wrong one.
    EXPECT_EQ(engine.log().since(before), c.want) << c.id;
  }
}

}  // namespace
