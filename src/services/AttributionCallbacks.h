#pragma once
// What the game does with the attribution SDK's conversion callbacks; the
// bootstrap and AttributionStarter behave alike, so both forward here.
#include <string>

namespace sdk {
class AttributionSdk;
}

class AttributionCallbacks {
 public:
  static void onConversionDataSuccess(sdk::AttributionSdk& sdk, const std::string& conversionData);
  static void onConversionDataFail(sdk::AttributionSdk& sdk, const std::string& error);
  static void onAppOpenAttribution(sdk::AttributionSdk& sdk, const std::string& attributionData);
  static void onAppOpenAttributionFailure(sdk::AttributionSdk& sdk, const std::string& error);
};
