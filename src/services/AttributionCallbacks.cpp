/*
 * Logs each conversion callback through the attribution SDK under a fixed tag and, for the two
 * success callbacks, also puts the payload through the SDK's map conversion. No state is kept; the
 * caller supplies the SDK.
 */
#include "services/AttributionCallbacks.h"

#include "services/sdk/AttributionSdk.h"

// The converted maps go unused: nothing in the game reads conversion data.
void AttributionCallbacks::onConversionDataSuccess(sdk::AttributionSdk& sdk, const std::string& conversionData) {
  sdk.log("didReceiveConversionData", conversionData);
  // The result is dropped, but with the desktop SDK the call still records a "convert" entry and
  // logs text that fails to parse.
  [[maybe_unused]] const auto data = sdk.conversionDataToMap(conversionData);
}

void AttributionCallbacks::onConversionDataFail(sdk::AttributionSdk& sdk, const std::string& error) {
  sdk.log("didReceiveConversionDataWithError", error);
}

void AttributionCallbacks::onAppOpenAttribution(sdk::AttributionSdk& sdk, const std::string& attributionData) {
  sdk.log("onAppOpenAttribution", attributionData);
  [[maybe_unused]] const auto data = sdk.conversionDataToMap(attributionData);
}

void AttributionCallbacks::onAppOpenAttributionFailure(sdk::AttributionSdk& sdk, const std::string& error) {
  sdk.log("onAppOpenAttributionFailure", error);
}
