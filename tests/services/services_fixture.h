#pragma once
// A headless engine with the services bridge in a small boot scene (index 0)
// and a marker scene at index 1, known settings installed (no file is read),
// and the desktop SDKs at hand.
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "services/AdInitializer.h"
#include "services/sdk/DesktopAdMediation.h"
#include "services/sdk/DesktopAttribution.h"
#include "services/sdk/DesktopPush.h"
#include "services/sdk/DesktopSocial.h"
#include "services/sdk/ServiceSdks.h"
#include "services/sdk/ServiceSettings.h"

namespace services_testing {

class ServicesTest : public testing_support::EngineTest {
 protected:
  ServicesTest() { ServiceSettings::install(engine, knownSettings()); }

  static ServiceSettings knownSettings() {
    ServiceSettings s;
    s.adMediationAppKey = "adkey-0123456789abcdef";
    s.attributionDevKey = "devkey-0123456789abcdef";
    s.attributionStarterDevKey = "starterkey-0123456789abcdef";
    s.pushAppId = "11111111-2222-4333-8444-555555555555";
    s.pushStarterAppId = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
    s.packageName = "com.example.smash";
    s.shareLink = "https://example.test/play";
    s.shareTitle = "Share title";
    s.shareDescription = "Share description";
    s.friendsResponse = R"({"data": []})";
    s.rewardedVideoAvailable = true;
    s.videoSeconds = 1;
    s.rewardName = "Coins";
    s.rewardAmount = 3;
    return s;
  }

  // The bridge (with popups as children) plus `extraObjects` (JSON objects,
  // comma-led) in the boot scene; `bridgeFields` is added to its component.
  void addServiceScenes(const std::string& bridgeFields = "", const std::string& extraObjects = "") {
    addScene("boot", R"({"name": "boot", "objects": [
      {"id": "bridge", "name": "Bridge",
       "components": [{"type": "AdInitializer", "getConversionData": true, "ExitPopup": "exit", "RatePopup": "rate")" +
                         bridgeFields + R"(}],
       "children": [{"id": "exit", "name": "ExitPopup", "active": false},
                    {"id": "rate", "name": "RatePopup", "active": false}]})" +
                         extraObjects + "]}");
    addScene("next", R"({"name": "next", "objects": [{"id": "marker", "name": "Marker"}]})");
  }

  sdk::ServiceSdks& sdks() { return sdk::ServiceSdks::of(engine); }
  sdk::DesktopAdMediation& ads() { return *sdks().desktopAds(); }
  sdk::DesktopSocial& social() { return *sdks().desktopSocial(); }
  sdk::DesktopAttribution& attribution() { return *sdks().desktopAttribution(); }
  AdInitializer& bridge() { return *AdInitializer::instance.get(); }

  std::vector<engine::RecordedEvent> recorded(std::string_view kind) {
    return engine.recorder().ofKind(kind);
  }
  // Kinds of the recorded events that start with "sdk.", in order, from index `since`.
  std::vector<std::string> sdkKinds(std::size_t since = 0) {
    std::vector<std::string> out;
    const auto& all = engine.recorder().events();
    for (std::size_t i = since; i < all.size(); ++i)
      if (all[i].kind.starts_with("sdk.")) out.push_back(all[i].kind);
    return out;
  }
  std::size_t countLines(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : engine.log().lines()) n += l == line ? 1 : 0;
    return n;
  }
};

}  // namespace services_testing
