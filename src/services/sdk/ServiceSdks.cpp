/*
 * Owns one SDK of each kind and advances the desktop ones each frame. The constructor and every
 * setter end in findPumped, which rebuilds the raw pointers that lateStep walks. Those pointers
 * are borrowed from the owning members, so any new way of replacing an SDK must call it too.
 */
#include "services/sdk/ServiceSdks.h"

#include "engine/engine.h"
#include "services/sdk/DesktopAdMediation.h"
#include "services/sdk/DesktopAttribution.h"
#include "services/sdk/DesktopPush.h"
#include "services/sdk/DesktopSocial.h"

namespace sdk {

ServiceSdks::ServiceSdks(engine::Engine& e)
    : engine_(e),
      ads_(std::make_unique<DesktopAdMediation>(e)),
      attribution_(std::make_unique<DesktopAttribution>(e)),
      social_(std::make_unique<DesktopSocial>(e)),
      push_(std::make_unique<DesktopPush>(e)) {
  findPumped();
}

// The previous SDK is destroyed here, which ends references taken from ads(). The new one must not
// be null, since ads() dereferences it.
void ServiceSdks::setAds(std::unique_ptr<AdMediationSdk> ads) {
  ads_ = std::move(ads);
  findPumped();
}
void ServiceSdks::setAttribution(std::unique_ptr<AttributionSdk> a) {
  attribution_ = std::move(a);
  findPumped();
}
void ServiceSdks::setSocial(std::unique_ptr<SocialSdk> s) {
  social_ = std::move(s);
  findPumped();
}
void ServiceSdks::setPush(std::unique_ptr<PushSdk> p) {
  push_ = std::move(p);
  findPumped();
}

void ServiceSdks::findPumped() {
  // The SDK interfaces are not derived from DesktopSdk, so this casts across to the other base and
  // gives null for a foreign implementation, which lateStep skips.
  pumped_ = {dynamic_cast<DesktopSdk*>(social_.get()), dynamic_cast<DesktopSdk*>(ads_.get()),
             dynamic_cast<DesktopSdk*>(attribution_.get()), dynamic_cast<DesktopSdk*>(push_.get())};
}

ServiceSdks::~ServiceSdks() = default;

ServiceSdks& ServiceSdks::of(engine::Engine& e) {
  // The engine is asked first, so later calls return the same instance.
  if (auto* s = e.system<ServiceSdks>()) return *s;
  return static_cast<ServiceSdks&>(e.addSystem(std::make_unique<ServiceSdks>(e)));
}

DesktopAdMediation* ServiceSdks::desktopAds() { return dynamic_cast<DesktopAdMediation*>(ads_.get()); }
DesktopAttribution* ServiceSdks::desktopAttribution() { return dynamic_cast<DesktopAttribution*>(attribution_.get()); }
DesktopSocial* ServiceSdks::desktopSocial() { return dynamic_cast<DesktopSocial*>(social_.get()); }
DesktopPush* ServiceSdks::desktopPush() { return dynamic_cast<DesktopPush*>(push_.get()); }

void ServiceSdks::lateStep(float) {
  const float real = engine_.time().unscaledDeltaTime;
  // Each pump may raise events whose handlers reach back into these SDKs.
  // Read afresh at each step: a handler may install another SDK.
  for (std::size_t i = 0; i < pumped_.size(); ++i)
    if (DesktopSdk* d = pumped_[i]) d->pump(real);
}

}  // namespace sdk
