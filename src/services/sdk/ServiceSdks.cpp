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
      push_(std::make_unique<DesktopPush>(e)) {}

ServiceSdks::~ServiceSdks() = default;

ServiceSdks& ServiceSdks::of(engine::Engine& e) {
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
  if (auto* s = dynamic_cast<DesktopSdk*>(social_.get())) s->pump(real);
  if (auto* a = dynamic_cast<DesktopSdk*>(ads_.get())) a->pump(real);
  if (auto* a = dynamic_cast<DesktopSdk*>(attribution_.get())) a->pump(real);
  if (auto* p = dynamic_cast<DesktopSdk*>(push_.get())) p->pump(real);
}

}  // namespace sdk
