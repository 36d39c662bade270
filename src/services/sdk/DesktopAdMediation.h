#pragma once
// The desktop's ad mediation SDK. A rewarded video is available when the
// settings say so (the driver can switch it). In a window, showing one opens
// a simulated full-screen video (content/templates/sdk_video.json): the next
// frame raises opened and started, the end of its countdown raises ended and
// rewarded, its close control raises closed. Headless, showing records the
// call and nothing more; the driver raises the events.
#include <string_view>

#include "engine/ref.h"
#include "services/sdk/AdMediationSdk.h"
#include "services/sdk/DesktopSdk.h"

class SimulatedVideo;

namespace sdk {

class DesktopAdMediation : public AdMediationSdk, public DesktopSdk {
 public:
  enum class VideoEvent { Opened, Started, Ended, Rewarded, Closed, ShowFailed };
  static constexpr const char* kVideoTemplate = "sdk_video";

  explicit DesktopAdMediation(engine::Engine& engine);
  ~DesktopAdMediation() override;

  void init(const std::string& appKey) override;
  void validateIntegration() override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo() override;

  // Raises the availability-changed event when the value changes.
  void setAvailable(bool available);
  // Raises one rewarded-video event as the SDK would; closed and show failed
  // also take the simulated video down.
  void raise(VideoEvent event);
  // "opened", "started", "ended", "rewarded", "closed", "show_failed".
  static bool videoEventByName(std::string_view name, VideoEvent& out);
  bool isShowing() const { return showing_; }

  void pump(float realSeconds) override;

 private:
  enum class Phase { Idle, Opening, Playing, Finished };
  bool hasWindow() const;
  void openVideo();
  void closeVideo();

  bool available_ = false;
  bool showing_ = false;
  Phase phase_ = Phase::Idle;
  float secondsLeft_ = 0;
  engine::Ref<SimulatedVideo> video_;
};

}  // namespace sdk
