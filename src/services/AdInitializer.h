#pragma once
// The services bootstrap and the game's only bridge to rewarded videos.
//
// It lives in the first scene, survives every later load (the first one
// created wins; later copies remove their object and do nothing else), starts
// the outside SDKs once before its first frame and hands over to build index
// 1 after 2.7 seconds, whatever the SDKs report. It also shows the exit popup
// on the back key and serves the exit and rate popups.
//
// Rewarded videos: ShowRewardedVideo keeps one pending callback (a new
// request replaces it; the replaced one is never called). With no video
// available the callback runs with true before the request returns;
// otherwise it runs with true at the SDK's closed event, reward or not.
//
// Authored strings left empty in the scene are taken from content/settings.json.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/reflect.h"
#include "services/RewardVideoCallback.h"
#include "services/sdk/AdMediationSdk.h"
#include "services/sdk/AttributionSdk.h"
#include "services/sdk/PushSdk.h"

namespace sdk {
class ServiceSdks;
}

class AdInitializer : public engine::Component, public sdk::ConversionReceiver {
  SB_COMPONENT(AdInitializer)
 public:
  static engine::Ref<AdInitializer> instance;
  static constexpr float kHandOverSeconds = 2.7f;

  std::string AdMediationAppKey;
  std::string AttributionDevKey;
  bool isDebug = false;
  bool getConversionData = false;
  std::string PushAppID;
  engine::Ref<engine::SceneObject> ExitPopup;
  engine::Ref<engine::SceneObject> RatePopup;
  std::string packageName;
  std::string ShareLink;
  std::string ShareDescription1;
  std::string ShareDescription2;
  RewardVideoCallback RewardSuccessEvent;

  // --- rewarded video
  void ShowRewardedVideo(RewardVideoCallback SuccessCallback);
  void VideoWatchedSuccessfully(bool isRewarded);
  bool isRewardPending() const { return static_cast<bool>(RewardSuccessEvent); }

  // --- start-up and popups
  void LoadFirstScene();
  void ExitYes();
  void ExitNo();
  void RateNow();
  void RateLater();
  void Initialize_allSDKS();
  void InitAdMediationEvents();
  static void HandleNotificationOpened(const sdk::NotificationOpenedResult& result);

  // --- social network and attribution
  void InitializeSocial();
  void SocialLogin();
  void SocialLogout();
  void SocialShare();
  void GetfriendsPlaying();
  void TestEvent();
  void TestEventSocial();
  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;
  // The "data" value of the last friends answer that had one; null before.
  const nlohmann::json& friendsPlaying() const { return friendsPlaying_; }

 protected:
  void created() override;
  void enabled() override;
  void started() override;
  void tick() override;

 private:
  bool isLive() const { return instance.get() == this; }
  void fillFromSettings();
  sdk::ServiceSdks& sdks() const;
  void settle(bool rewarded);
  void OnSocialInitComplete();
  void OnSocialHide(bool isGameShown);
  void OnFriendsResult(const std::string& rawResult);

  template <class... A>
  void listen(sdk::SdkEvent<A...>& event, void (AdInitializer::*handler)(const A&...));

  // Ad mediation handlers: each writes one line naming the event and its
  // values; the rewarded video's closed handler also settles the request.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(const bool& available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const sdk::SdkPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const sdk::SdkError& error);
  void RewardedVideoAdClickedEvent(const sdk::SdkPlacement& placement);
  void RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const sdk::SdkError& error);
  void RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const sdk::SdkError& error);
  void OfferwallClosedEvent();
  void OfferwallOpenedEvent();
  void OfferwallShowFailedEvent(const sdk::SdkError& error);
  void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits);
  void GetOfferwallCreditsFailedEvent(const sdk::SdkError& error);
  void OfferwallAvailableEvent(const bool& available);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const sdk::SdkError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const sdk::SdkError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const sdk::SdkError& error);
  void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const sdk::SdkError& error);
  void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const sdk::SdkError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();
  void ImpressionSuccessEvent(const sdk::ImpressionData& impression);

  void say(const std::string& line) const;

  nlohmann::json friendsPlaying_;
};
