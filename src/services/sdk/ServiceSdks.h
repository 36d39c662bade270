#pragma once
// The engine's outside SDKs: one of each kind, the desktop implementations
// unless a host (a phone port, a test) installs others. Made on first use and
// owned by the engine, so they outlive every scene and every component.
#include <array>
#include <memory>

#include "engine/frame_system.h"
#include "services/sdk/AdMediationSdk.h"
#include "services/sdk/AttributionSdk.h"
#include "services/sdk/PushSdk.h"
#include "services/sdk/SocialSdk.h"

namespace engine {
class Engine;
}

namespace sdk {

class DesktopAdMediation;
class DesktopSdk;
class DesktopAttribution;
class DesktopSocial;
class DesktopPush;

class ServiceSdks : public engine::FrameSystem {
 public:
  explicit ServiceSdks(engine::Engine& engine);
  ~ServiceSdks() override;

  static ServiceSdks& of(engine::Engine& engine);

  AdMediationSdk& ads() { return *ads_; }
  AttributionSdk& attribution() { return *attribution_; }
  SocialSdk& social() { return *social_; }
  PushSdk& push() { return *push_; }

  void setAds(std::unique_ptr<AdMediationSdk> ads);
  void setAttribution(std::unique_ptr<AttributionSdk> a);
  void setSocial(std::unique_ptr<SocialSdk> s);
  void setPush(std::unique_ptr<PushSdk> p);

  // The desktop implementations, or null when another one is installed.
  DesktopAdMediation* desktopAds();
  DesktopAttribution* desktopAttribution();
  DesktopSocial* desktopSocial();
  DesktopPush* desktopPush();

  // Frame step 6, after the routines: advances the desktop SDKs.
  void lateStep(float dtSeconds) override;

 private:
  engine::Engine& engine_;
  std::unique_ptr<AdMediationSdk> ads_;
  std::unique_ptr<AttributionSdk> attribution_;
  std::unique_ptr<SocialSdk> social_;
  std::unique_ptr<PushSdk> push_;
  // The installed SDKs that are desktop ones, in pumping order; found when
  // one is installed rather than by a cast every frame.
  std::array<DesktopSdk*, 4> pumped_{};
  void findPumped();
};

}  // namespace sdk
