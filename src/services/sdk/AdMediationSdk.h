#pragma once
// The ad mediation SDK as the game uses it: start-up, the rewarded video and
// the events it raises. Events arrive on the frame loop only.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "services/sdk/SdkEvent.h"

namespace sdk {

struct SdkError {
  int code = 0;
  std::string description;
};

// Where a reward came from and what it is worth.
struct SdkPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct ImpressionData {
  std::string text;         // the SDK's own one-line form
  nlohmann::json allData;   // every value it reports
};

// Every event of the SDK, by the names the game registers handlers under.
struct AdMediationEvents {
  // Rewarded video.
  SdkEvent<> RewardedVideoAdOpenedEvent;
  SdkEvent<> RewardedVideoAdClosedEvent;
  SdkEvent<bool> RewardedVideoAvailabilityChangedEvent;
  SdkEvent<> RewardedVideoAdStartedEvent;
  SdkEvent<> RewardedVideoAdEndedEvent;
  SdkEvent<SdkPlacement> RewardedVideoAdRewardedEvent;
  SdkEvent<SdkError> RewardedVideoAdShowFailedEvent;
  SdkEvent<SdkPlacement> RewardedVideoAdClickedEvent;

  // Demand-only rewarded video; the string is the instance id.
  SdkEvent<std::string> RewardedVideoAdOpenedDemandOnlyEvent;
  SdkEvent<std::string> RewardedVideoAdClosedDemandOnlyEvent;
  SdkEvent<std::string> RewardedVideoAdLoadedDemandOnlyEvent;
  SdkEvent<std::string> RewardedVideoAdRewardedDemandOnlyEvent;
  SdkEvent<std::string, SdkError> RewardedVideoAdShowFailedDemandOnlyEvent;
  SdkEvent<std::string> RewardedVideoAdClickedDemandOnlyEvent;
  SdkEvent<std::string, SdkError> RewardedVideoAdLoadFailedDemandOnlyEvent;

  // Offerwall; credits arrive as a map with "credits" and "totalCredits".
  SdkEvent<> OfferwallClosedEvent;
  SdkEvent<> OfferwallOpenedEvent;
  SdkEvent<SdkError> OfferwallShowFailedEvent;
  SdkEvent<std::map<std::string, std::string>> OfferwallAdCreditedEvent;
  SdkEvent<SdkError> GetOfferwallCreditsFailedEvent;
  SdkEvent<bool> OfferwallAvailableEvent;

  // Interstitial and banner advertising.
  SdkEvent<> InterstitialAdReadyEvent;
  SdkEvent<SdkError> InterstitialAdLoadFailedEvent;
  SdkEvent<> InterstitialAdShowSucceededEvent;
  SdkEvent<SdkError> InterstitialAdShowFailedEvent;
  SdkEvent<> InterstitialAdClickedEvent;
  SdkEvent<> InterstitialAdOpenedEvent;
  SdkEvent<> InterstitialAdClosedEvent;
  SdkEvent<std::string> InterstitialAdReadyDemandOnlyEvent;
  SdkEvent<std::string, SdkError> InterstitialAdLoadFailedDemandOnlyEvent;
  SdkEvent<std::string, SdkError> InterstitialAdShowFailedDemandOnlyEvent;
  SdkEvent<std::string> InterstitialAdClickedDemandOnlyEvent;
  SdkEvent<std::string> InterstitialAdOpenedDemandOnlyEvent;
  SdkEvent<std::string> InterstitialAdClosedDemandOnlyEvent;
  SdkEvent<> BannerAdLoadedEvent;
  SdkEvent<SdkError> BannerAdLoadFailedEvent;
  SdkEvent<> BannerAdClickedEvent;
  SdkEvent<> BannerAdScreenPresentedEvent;
  SdkEvent<> BannerAdScreenDismissedEvent;
  SdkEvent<> BannerAdLeftApplicationEvent;

  SdkEvent<ImpressionData> ImpressionSuccessEvent;
};

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  virtual void init(const std::string& appKey) = 0;
  // Diagnostics of the integration go to the device log.
  virtual void validateIntegration() = 0;
  virtual bool isRewardedVideoAvailable() = 0;
  // The outcome arrives as events (opened ... closed, or show failed).
  virtual void showRewardedVideo() = 0;

  AdMediationEvents& events() { return events_; }

 private:
  AdMediationEvents events_;
};

}  // namespace sdk
