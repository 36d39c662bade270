/*
 * Brings up the ad, attribution, push and social SDKs from one component that outlives scene
 * loads, then hands over to the first game scene. Creation settles which instance stays and fills
 * its empty keys, enabling hooks up the ad events, and starting initialises the SDKs and schedules
 * the scene change. A rewarded video request parks its callback in a single slot, and settle()
 * empties that slot and answers, whether the trigger is the close event, a missing video or an
 * outside call. Most ad handlers only write to the debug log. The component also serves the exit
 * and rating popups.
 */
#include "services/AdInitializer.h"

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/reflect_table.h"
#include "services/AttributionCallbacks.h"
#include "services/PushStarter.h"
#include "services/sdk/ServiceSdks.h"
#include "services/sdk/ServiceSettings.h"

// Sections: reflection and life cycle · rewarded video · start-up and popups ·
// social network and attribution · ad mediation handlers.

engine::Ref<AdInitializer> AdInitializer::instance;

// The strings are separate from the C++ names, so renaming a member in code leaves its reflected
// name as it was. The ad event handlers are absent because InitAdMediationEvents binds them by
// member pointer.
void AdInitializer::describe(engine::TypeBuilder<AdInitializer>& t) {
  t.field("AdMediationAppKey", &AdInitializer::AdMediationAppKey)
      .field("AttributionDevKey", &AdInitializer::AttributionDevKey)
      .field("isDebug", &AdInitializer::isDebug)
      .field("getConversionData", &AdInitializer::getConversionData)
      .field("PushAppID", &AdInitializer::PushAppID)
      .field("ExitPopup", &AdInitializer::ExitPopup)
      .field("RatePopup", &AdInitializer::RatePopup)
      .field("packageName", &AdInitializer::packageName)
      .field("ShareLink", &AdInitializer::ShareLink)
      .field("ShareDescription1", &AdInitializer::ShareDescription1)
      .field("ShareDescription2", &AdInitializer::ShareDescription2)
      .method("VideoWatchedSuccessfully", &AdInitializer::VideoWatchedSuccessfully)
      .method("isRewardPending", &AdInitializer::isRewardPending)
      .method("LoadFirstScene", &AdInitializer::LoadFirstScene)
      .method("ExitYes", &AdInitializer::ExitYes)
      .method("ExitNo", &AdInitializer::ExitNo)
      .method("RateNow", &AdInitializer::RateNow)
      .method("RateLater", &AdInitializer::RateLater)
      .method("Initialize_allSDKS", &AdInitializer::Initialize_allSDKS)
      .method("InitAdMediationEvents", &AdInitializer::InitAdMediationEvents)
      .method("InitializeSocial", &AdInitializer::InitializeSocial)
      .method("SocialLogin", &AdInitializer::SocialLogin)
      .method("SocialLogout", &AdInitializer::SocialLogout)
      .method("SocialShare", &AdInitializer::SocialShare)
      .method("GetfriendsPlaying", &AdInitializer::GetfriendsPlaying)
      .method("TestEvent", &AdInitializer::TestEvent)
      .method("TestEventSocial", &AdInitializer::TestEventSocial)
      .method("onConversionDataSuccess", &AdInitializer::onConversionDataSuccess)
      .method("onConversionDataFail", &AdInitializer::onConversionDataFail)
      .method("onAppOpenAttribution", &AdInitializer::onAppOpenAttribution)
      .method("onAppOpenAttributionFailure", &AdInitializer::onAppOpenAttributionFailure);
}
SB_REGISTER_COMPONENT(AdInitializer)

// ------------------------------------------------------------ life cycle

void AdInitializer::created() {
  // The first instance wins. A later one, such as a copy in a scene that is loaded again, destroys
  // its own object and returns before it can touch `instance` or read the settings.
  if (instance && instance.get() != this) {
    engine().world().destroy(object());
    return;
  }
  instance.reset(this);
  // LoadFirstScene replaces the scene this object was created in; without this the SDK callbacks
  // would lose their receiver.
  engine().world().keepAcrossLoads(object());
  // Has to come before started(), which passes these keys to the SDKs.
  fillFromSettings();
}

// A component that fails isLive() registers no handlers here, starts no SDK in started() and
// ignores the back key in tick().
void AdInitializer::enabled() {
  if (isLive()) InitAdMediationEvents();
}

// The scene change runs on a timer, not on a signal from the SDKs, so the game scene can load
// while an SDK is still initialising. Code there must not assume that they are ready.
void AdInitializer::started() {
  if (!isLive()) return;
  InitializeSocial();
  Initialize_allSDKS();
  callLater(&AdInitializer::LoadFirstScene, kHandOverSeconds);
}

// The back key only opens the popup; quitting is left to ExitYes. With no popup wired, the key
// does nothing here.
void AdInitializer::tick() {
  if (!isLive() || !engine().input().backDownThisFrame) return;
  if (engine::SceneObject* popup = ExitPopup.get()) popup->setActive(true);
}

// Values set on the component win over the shared settings. If PushAppID is already set and
// packageName is empty, PushAppID stays and only packageName is copied.
void AdInitializer::fillFromSettings() {
  const ServiceSettings& s = ServiceSettings::of(engine());
  // Pairs of addresses, so that one loop can write to the members themselves. A new setting needs
  // a line here, and its field must start out empty to be filled.
  const std::pair<std::string*, const std::string*> fills[] = {
      {&AdMediationAppKey, &s.adMediationAppKey},
      {&AttributionDevKey, &s.attributionDevKey},
      {&PushAppID, &s.pushAppId},
      {&packageName, &s.packageName},
      {&ShareLink, &s.shareLink},
      {&ShareDescription1, &s.shareTitle},
      {&ShareDescription2, &s.shareDescription},
  };
  for (const auto& [field, setting] : fills)
    if (field->empty()) *field = *setting;
}

// Asked of the engine at each use, so this component keeps no SDK reference of its own.
sdk::ServiceSdks& AdInitializer::sdks() const { return sdk::ServiceSdks::of(engine()); }

// Debug level, for tracing; a failed social start goes through write() instead.
void AdInitializer::say(const std::string& line) const { engine().log().debug(line); }

// ------------------------------------------------------------ rewarded video

void AdInitializer::ShowRewardedVideo(RewardVideoCallback SuccessCallback) {
  // Stored before the video is shown, so the answer finds it in place. There is one slot: a
  // request made while another is unanswered replaces its callback, and the earlier one is not
  // called.
  RewardSuccessEvent = std::move(SuccessCallback);
  sdk::AdMediationSdk& ads = sdks().ads();
  // When a video is available the method returns without an answer; the callback runs later, from
  // the close event or from VideoWatchedSuccessfully.
  if (ads.isRewardedVideoAvailable()) {
    ads.showRewardedVideo();
    return;
  }
  say("rewarded Video Not available");
  // With no video to show, the callback runs before ShowRewardedVideo returns, and it gets true.
  // Callers must have their own state ready before they ask.
  settle(true);
}

// Passes the given flag on, so false can reach the callback by this route; the close event and the
// no-video path pass true.
void AdInitializer::VideoWatchedSuccessfully(bool isRewarded) { settle(isRewarded); }

// Answers a request at most once. If VideoWatchedSuccessfully(false) comes first, the callback
// gets false and the slot is emptied, so the close event that follows finds nothing to call.
void AdInitializer::settle(bool rewarded) {
  // Cleared before the call, so a callback that asks for the next video at
  // once keeps that request pending.
  RewardVideoCallback callback = std::move(RewardSuccessEvent);
  // Moving from an object does not promise to leave it empty, so the slot is cleared explicitly.
  RewardSuccessEvent = nullptr;
  // Empty when no request is pending, for example on a second settle() for the same video.
  if (callback) callback(rewarded);
}

// ------------------------------------------------------------ start-up and popups

void AdInitializer::LoadFirstScene() { engine().loadScene(1); }

void AdInitializer::ExitYes() { engine().app().quit(); }

// Hidden rather than destroyed, so the next press of the back key can show the same popup again.
void AdInitializer::ExitNo() {
  if (engine::SceneObject* popup = ExitPopup.get()) popup->setActive(false);
}

void AdInitializer::RateNow() {
  // The market scheme is handled by the store app on Android, which opens the page of the given
  // package. `packageName` therefore has to be the id the game is published under.
  engine().app().openURL("market://details?id=" + packageName);
  say(engine().app().productName());
}

void AdInitializer::RateLater() {
  if (engine::SceneObject* popup = RatePopup.get()) popup->setActive(false);
}

// Each SDK gets its key before anything else is asked of it. The keys come from the component's
// fields, as set there or filled by fillFromSettings().
void AdInitializer::Initialize_allSDKS() {
  sdk::ServiceSdks& s = sdks();
  s.ads().init(AdMediationAppKey);
  s.ads().validateIntegration();

  // The debug flag is set ahead of initSDK so that it already holds during initialisation.
  s.attribution().setIsDebug(isDebug);
  // The second argument is the component that receives conversion data. With `getConversionData`
  // off it is an empty reference, so the SDK is given no receiver; with it on, this component is
  // passed and the onConversionData methods are its side of the exchange.
  s.attribution().initSDK(AttributionDevKey,
                          getConversionData ? engine::Ref<engine::Component>(this) : engine::Ref<engine::Component>());
  s.attribution().startSDK();

  PushStarter::startPushSdk(s.push(), PushAppID, &AdInitializer::HandleNotificationOpened);
}

// An opened notification triggers nothing in the game; this exists because startPushSdk is given a
// handler.
void AdInitializer::HandleNotificationOpened(const sdk::NotificationOpenedResult&) {}

// ------------------------------------------------------------ social network and attribution

void AdInitializer::InitializeSocial() {
  // An SDK that is already up is only activated, which avoids a second init and a second set of
  // callbacks.
  sdk::SocialSdk& social = sdks().social();
  if (social.isInitialized()) {
    social.activateApp();
    return;
  }
  // The callbacks may run long after this call, so they hold a Ref and test it each time instead
  // of capturing `this`, which could dangle once the component is destroyed.
  const engine::Ref<AdInitializer> self(this);
  social.init(
      [self] {
        if (AdInitializer* a = self.get()) a->OnSocialInitComplete();
      },
      [self](bool isGameShown) {
        if (AdInitializer* a = self.get()) a->OnSocialHide(isGameShown);
      },
      std::nullopt);
}

// Completion does not mean success, so the state is asked for again before activating. A failure
// is logged, and the rest of the start-up goes on without the social SDK.
void AdInitializer::OnSocialInitComplete() {
  sdk::SocialSdk& social = sdks().social();
  if (social.isInitialized())
    social.activateApp();
  else
    engine().log().write("Failed to Initialize the social SDK");
}

// The flag tells whether the game is visible: false, when the SDK covers it, freezes scaled time
// at 0, and true sets it to 1. The earlier scale is not remembered, so a game running at 0.5 would
// come back at 1.
void AdInitializer::OnSocialHide(bool isGameShown) { engine().time().timeScale = isGameShown ? 1.f : 0.f; }

// `user_friends` is the permission behind the friends list that GetfriendsPlaying requests.
void AdInitializer::SocialLogin() {
  sdks().social().logInWithReadPermissions({"public_profile", "email", "user_friends"});
}

void AdInitializer::SocialLogout() { sdks().social().logOut(); }

// The link is passed twice, as the first and the last argument. Between them go the title and the
// description, which fillFromSettings() takes from shareTitle and shareDescription.
void AdInitializer::SocialShare() {
  sdks().social().shareLink(ShareLink, ShareDescription1, ShareDescription2, ShareLink);
}

// Returns at once; the reply arrives later in OnFriendsResult, and is dropped if this component is
// gone by then.
void AdInitializer::GetfriendsPlaying() {
  const engine::Ref<AdInitializer> self(this);
  sdks().social().api("/me/friends", sdk::HttpMethod::GET, [self](const sdk::GraphResult& result) {
    if (AdInitializer* a = self.get()) a->OnFriendsResult(result.rawResult);
  });
}

// Expects an object with a `data` member: {"data": [{"id": "1"}]} stores the one-element array. A
// reply such as {"error": {}} or a bare array leaves the previous list unchanged.
void AdInitializer::OnFriendsResult(const std::string& rawResult) {
  nlohmann::json answer;
  std::string error;
  // A bad answer (not JSON, too deep, a number out of range) ends quietly, like one without data.
  if (!engine::parseJson(rawResult, "friends answer", answer, error) || !answer.is_object()) return;
  const auto data = answer.find("data");
  if (data == answer.end()) return;
  // Stored whatever its JSON type, so a reader should check that it is an array before walking it.
  friendsPlaying_ = *data;
}

void AdInitializer::TestEvent() {
  using sdk::AttributionSdk;
  // A fixed sample event. The attribution values are all strings, numbers included, and the
  // negative revenue stands for money given back: -200 USD for one item.
  sdks().attribution().sendEvent("cancel_purchase", {{AttributionSdk::kCurrency, "USD"},
                                                     {AttributionSdk::kRevenue, "-200"},
                                                     {AttributionSdk::kQuantity, "1"},
                                                     {AttributionSdk::kContentType, "category_a"}});
}

// Logs a sample purchase of 20 USD, with the package name as an extra parameter.
void AdInitializer::TestEventSocial() { sdks().social().logPurchase(20, "USD", {{"mygame_packagename", packageName}}); }

// This and the next three methods only forward: the component is the receiver the SDK knows, while
// AttributionCallbacks does the handling with the SDK object passed to it.
void AdInitializer::onConversionDataSuccess(const std::string& conversionData) {
  AttributionCallbacks::onConversionDataSuccess(sdks().attribution(), conversionData);
}
void AdInitializer::onConversionDataFail(const std::string& error) {
  AttributionCallbacks::onConversionDataFail(sdks().attribution(), error);
}
void AdInitializer::onAppOpenAttribution(const std::string& attributionData) {
  AttributionCallbacks::onAppOpenAttribution(sdks().attribution(), attributionData);
}
void AdInitializer::onAppOpenAttributionFailure(const std::string& error) {
  AttributionCallbacks::onAppOpenAttributionFailure(sdks().attribution(), error);
}

// ------------------------------------------------------------ ad mediation handlers

template <class... A>
void AdInitializer::listen(sdk::SdkEvent<A...>& event, void (AdInitializer::*handler)(const A&...)) {
  // The event drops the handler when this component dies.
  event.add(*this, [this, handler](const A&... args) { (this->*handler)(args...); });
}

// Binds each event to the member of the same name. listen() requires the handler's parameters to
// be const references to the event's own argument types, so an event carrying a bool needs a
// handler taking `const bool&`; a mismatch fails to compile.
void AdInitializer::InitAdMediationEvents() {
  sdk::AdMediationEvents& e = sdks().ads().events();
  listen(e.RewardedVideoAdOpenedEvent, &AdInitializer::RewardedVideoAdOpenedEvent);
  listen(e.RewardedVideoAdClosedEvent, &AdInitializer::RewardedVideoAdClosedEvent);
  listen(e.RewardedVideoAvailabilityChangedEvent, &AdInitializer::RewardedVideoAvailabilityChangedEvent);
  listen(e.RewardedVideoAdStartedEvent, &AdInitializer::RewardedVideoAdStartedEvent);
  listen(e.RewardedVideoAdEndedEvent, &AdInitializer::RewardedVideoAdEndedEvent);
  listen(e.RewardedVideoAdRewardedEvent, &AdInitializer::RewardedVideoAdRewardedEvent);
  listen(e.RewardedVideoAdShowFailedEvent, &AdInitializer::RewardedVideoAdShowFailedEvent);
  listen(e.RewardedVideoAdClickedEvent, &AdInitializer::RewardedVideoAdClickedEvent);

  // The DemandOnly events carry an instance id as their first argument, so their handlers log
  // which instance reported.
  listen(e.RewardedVideoAdOpenedDemandOnlyEvent, &AdInitializer::RewardedVideoAdOpenedDemandOnlyEvent);
  listen(e.RewardedVideoAdClosedDemandOnlyEvent, &AdInitializer::RewardedVideoAdClosedDemandOnlyEvent);
  listen(e.RewardedVideoAdLoadedDemandOnlyEvent, &AdInitializer::RewardedVideoAdLoadedDemandOnlyEvent);
  listen(e.RewardedVideoAdRewardedDemandOnlyEvent, &AdInitializer::RewardedVideoAdRewardedDemandOnlyEvent);
  listen(e.RewardedVideoAdShowFailedDemandOnlyEvent, &AdInitializer::RewardedVideoAdShowFailedDemandOnlyEvent);
  listen(e.RewardedVideoAdClickedDemandOnlyEvent, &AdInitializer::RewardedVideoAdClickedDemandOnlyEvent);
  listen(e.RewardedVideoAdLoadFailedDemandOnlyEvent, &AdInitializer::RewardedVideoAdLoadFailedDemandOnlyEvent);

  // The offerwall group; a credit report arrives as a map of strings, a failure as an SdkError.
  listen(e.OfferwallClosedEvent, &AdInitializer::OfferwallClosedEvent);
  listen(e.OfferwallOpenedEvent, &AdInitializer::OfferwallOpenedEvent);
  listen(e.OfferwallShowFailedEvent, &AdInitializer::OfferwallShowFailedEvent);
  listen(e.OfferwallAdCreditedEvent, &AdInitializer::OfferwallAdCreditedEvent);
  listen(e.GetOfferwallCreditsFailedEvent, &AdInitializer::GetOfferwallCreditsFailedEvent);
  listen(e.OfferwallAvailableEvent, &AdInitializer::OfferwallAvailableEvent);

  // Interstitials come in both forms, plain events first and then the DemandOnly ones with an
  // instance id; the banner events follow.
  listen(e.InterstitialAdReadyEvent, &AdInitializer::InterstitialAdReadyEvent);
  listen(e.InterstitialAdLoadFailedEvent, &AdInitializer::InterstitialAdLoadFailedEvent);
  listen(e.InterstitialAdShowSucceededEvent, &AdInitializer::InterstitialAdShowSucceededEvent);
  listen(e.InterstitialAdShowFailedEvent, &AdInitializer::InterstitialAdShowFailedEvent);
  listen(e.InterstitialAdClickedEvent, &AdInitializer::InterstitialAdClickedEvent);
  listen(e.InterstitialAdOpenedEvent, &AdInitializer::InterstitialAdOpenedEvent);
  listen(e.InterstitialAdClosedEvent, &AdInitializer::InterstitialAdClosedEvent);
  listen(e.InterstitialAdReadyDemandOnlyEvent, &AdInitializer::InterstitialAdReadyDemandOnlyEvent);
  listen(e.InterstitialAdLoadFailedDemandOnlyEvent, &AdInitializer::InterstitialAdLoadFailedDemandOnlyEvent);
  listen(e.InterstitialAdShowFailedDemandOnlyEvent, &AdInitializer::InterstitialAdShowFailedDemandOnlyEvent);
  listen(e.InterstitialAdClickedDemandOnlyEvent, &AdInitializer::InterstitialAdClickedDemandOnlyEvent);
  listen(e.InterstitialAdOpenedDemandOnlyEvent, &AdInitializer::InterstitialAdOpenedDemandOnlyEvent);
  listen(e.InterstitialAdClosedDemandOnlyEvent, &AdInitializer::InterstitialAdClosedDemandOnlyEvent);
  listen(e.BannerAdLoadedEvent, &AdInitializer::BannerAdLoadedEvent);
  listen(e.BannerAdLoadFailedEvent, &AdInitializer::BannerAdLoadFailedEvent);
  listen(e.BannerAdClickedEvent, &AdInitializer::BannerAdClickedEvent);
  listen(e.BannerAdScreenPresentedEvent, &AdInitializer::BannerAdScreenPresentedEvent);
  listen(e.BannerAdScreenDismissedEvent, &AdInitializer::BannerAdScreenDismissedEvent);
  listen(e.BannerAdLeftApplicationEvent, &AdInitializer::BannerAdLeftApplicationEvent);

  listen(e.ImpressionSuccessEvent, &AdInitializer::ImpressionSuccessEvent);
}

namespace {
// Code 3 with description "timeout" becomes "code = 3, description = timeout".
std::string errorText(const sdk::SdkError& e) {
  return "code = " + std::to_string(e.code) + ", description = " + e.description;
}
// For placement "Shop" with reward "coins" and amount 5 the text is "placement = Shop, reward =
// coins, amount = 5".
std::string placementText(const sdk::SdkPlacement& p) {
  return "placement = " + p.placementName + ", reward = " + p.rewardName +
         ", amount = " + std::to_string(p.rewardAmount);
}
// Spelled out because std::to_string on a bool would give 1 or 0.
std::string flag(bool b) { return b ? "true" : "false"; }
// Uses find() because operator[] is not available on a const map. A missing key gives "(none)",
// which stays distinct from a key that is present with an empty value.
std::string valueOr(const std::map<std::string, std::string>& m, const char* key) {
  const auto it = m.find(key);
  return it == m.end() ? "(none)" : it->second;
}
}  // namespace

void AdInitializer::RewardedVideoAdOpenedEvent() { say("RewardedVideoAdOpenedEvent"); }
// The event that normally ends a rewarded video request. If the request was already answered
// through VideoWatchedSuccessfully, only the log line remains.
void AdInitializer::RewardedVideoAdClosedEvent() {
  say("RewardedVideoAdClosedEvent");
  settle(true);  // reported reward or not: callers were promised success on close
}
void AdInitializer::RewardedVideoAvailabilityChangedEvent(const bool& available) {
  say("RewardedVideoAvailabilityChangedEvent: available = " + flag(available));
}
void AdInitializer::RewardedVideoAdStartedEvent() { say("RewardedVideoAdStartedEvent"); }
void AdInitializer::RewardedVideoAdEndedEvent() { say("RewardedVideoAdEndedEvent"); }
// Logs the reward without paying it out; the waiting callback is answered by the close handler, so
// a reward followed by a close leads to one call.
void AdInitializer::RewardedVideoAdRewardedEvent(const sdk::SdkPlacement& p) {
  say("RewardedVideoAdRewardedEvent: " + placementText(p));
}
void AdInitializer::RewardedVideoAdShowFailedEvent(const sdk::SdkError& e) {
  say("RewardedVideoAdShowFailedEvent: " + errorText(e));
}
void AdInitializer::RewardedVideoAdClickedEvent(const sdk::SdkPlacement& p) {
  say("RewardedVideoAdClickedEvent: " + placementText(p));
}

void AdInitializer::RewardedVideoAdOpenedDemandOnlyEvent(const std::string& id) {
  say("RewardedVideoAdOpenedDemandOnlyEvent: instance = " + id);
}
// Does not call settle(): ShowRewardedVideo uses the calls without an instance id, and the pending
// callback belongs to those.
void AdInitializer::RewardedVideoAdClosedDemandOnlyEvent(const std::string& id) {
  say("RewardedVideoAdClosedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::RewardedVideoAdLoadedDemandOnlyEvent(const std::string& id) {
  say("RewardedVideoAdLoadedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::RewardedVideoAdRewardedDemandOnlyEvent(const std::string& id) {
  say("RewardedVideoAdRewardedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& id, const sdk::SdkError& e) {
  say("RewardedVideoAdShowFailedDemandOnlyEvent: instance = " + id + ", " + errorText(e));
}
void AdInitializer::RewardedVideoAdClickedDemandOnlyEvent(const std::string& id) {
  say("RewardedVideoAdClickedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& id, const sdk::SdkError& e) {
  say("RewardedVideoAdLoadFailedDemandOnlyEvent: instance = " + id + ", " + errorText(e));
}

void AdInitializer::OfferwallClosedEvent() { say("OfferwallClosedEvent"); }
void AdInitializer::OfferwallOpenedEvent() { say("OfferwallOpenedEvent"); }
void AdInitializer::OfferwallShowFailedEvent(const sdk::SdkError& e) {
  say("OfferwallShowFailedEvent: " + errorText(e));
}
// Nothing is credited to the player here. A map holding only credits = 50 logs "credits = 50,
// totalCredits = (none)".
void AdInitializer::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits) {
  say("OfferwallAdCreditedEvent: credits = " + valueOr(credits, "credits") +
      ", totalCredits = " + valueOr(credits, "totalCredits"));
}
void AdInitializer::GetOfferwallCreditsFailedEvent(const sdk::SdkError& e) {
  say("GetOfferwallCreditsFailedEvent: " + errorText(e));
}
void AdInitializer::OfferwallAvailableEvent(const bool& available) {
  say("OfferwallAvailableEvent: available = " + flag(available));
}

// Readiness is only noted; no interstitial is shown in response. The other interstitial handlers
// likewise just log.
void AdInitializer::InterstitialAdReadyEvent() { say("InterstitialAdReadyEvent"); }
void AdInitializer::InterstitialAdLoadFailedEvent(const sdk::SdkError& e) {
  say("InterstitialAdLoadFailedEvent: " + errorText(e));
}
void AdInitializer::InterstitialAdShowSucceededEvent() { say("InterstitialAdShowSucceededEvent"); }
void AdInitializer::InterstitialAdShowFailedEvent(const sdk::SdkError& e) {
  say("InterstitialAdShowFailedEvent: " + errorText(e));
}
void AdInitializer::InterstitialAdClickedEvent() { say("InterstitialAdClickedEvent"); }
void AdInitializer::InterstitialAdOpenedEvent() { say("InterstitialAdOpenedEvent"); }
void AdInitializer::InterstitialAdClosedEvent() { say("InterstitialAdClosedEvent"); }
void AdInitializer::InterstitialAdReadyDemandOnlyEvent(const std::string& id) {
  say("InterstitialAdReadyDemandOnlyEvent: instance = " + id);
}
void AdInitializer::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& id, const sdk::SdkError& e) {
  say("InterstitialAdLoadFailedDemandOnlyEvent: instance = " + id + ", " + errorText(e));
}
void AdInitializer::InterstitialAdShowFailedDemandOnlyEvent(const std::string& id, const sdk::SdkError& e) {
  say("InterstitialAdShowFailedDemandOnlyEvent: instance = " + id + ", " + errorText(e));
}
void AdInitializer::InterstitialAdClickedDemandOnlyEvent(const std::string& id) {
  say("InterstitialAdClickedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::InterstitialAdOpenedDemandOnlyEvent(const std::string& id) {
  say("InterstitialAdOpenedDemandOnlyEvent: instance = " + id);
}
void AdInitializer::InterstitialAdClosedDemandOnlyEvent(const std::string& id) {
  say("InterstitialAdClosedDemandOnlyEvent: instance = " + id);
}
// Banner events change no state here; they leave a trace in the debug log.
void AdInitializer::BannerAdLoadedEvent() { say("BannerAdLoadedEvent"); }
void AdInitializer::BannerAdLoadFailedEvent(const sdk::SdkError& e) { say("BannerAdLoadFailedEvent: " + errorText(e)); }
void AdInitializer::BannerAdClickedEvent() { say("BannerAdClickedEvent"); }
void AdInitializer::BannerAdScreenPresentedEvent() { say("BannerAdScreenPresentedEvent"); }
void AdInitializer::BannerAdScreenDismissedEvent() { say("BannerAdScreenDismissedEvent"); }
void AdInitializer::BannerAdLeftApplicationEvent() { say("BannerAdLeftApplicationEvent"); }

// Two log lines: the short text first, then the full data, so the summary is already written
// before the JSON is built.
void AdInitializer::ImpressionSuccessEvent(const sdk::ImpressionData& impression) {
  say("ImpressionSuccessEvent: " + impression.text);
  // An indent of -1 puts the JSON on one line. The `replace` handler swaps invalid UTF-8 for the
  // replacement character; the default strict mode would throw out of this event handler instead.
  say("ImpressionSuccessEvent all data: " +
      impression.allData.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
