/*
 * Configures and starts the attribution SDK from the component's fields, then passes each
 * conversion callback on to AttributionCallbacks with the engine's SDK instance. The fields are
 * read in started(), so changing them afterwards does not reach the SDK.
 */
#include "services/AttributionStarter.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "services/AttributionCallbacks.h"
#include "services/sdk/ServiceSdks.h"
#include "services/sdk/ServiceSettings.h"

void AttributionStarter::describe(engine::TypeBuilder<AttributionStarter>& t) {
  t.field("devKey", &AttributionStarter::devKey)
      .field("isDebug", &AttributionStarter::isDebug)
      .field("getConversionData", &AttributionStarter::getConversionData)
      .method("onConversionDataSuccess", &AttributionStarter::onConversionDataSuccess)
      .method("onConversionDataFail", &AttributionStarter::onConversionDataFail)
      .method("onAppOpenAttribution", &AttributionStarter::onAppOpenAttribution)
      .method("onAppOpenAttributionFailure", &AttributionStarter::onAppOpenAttributionFailure);
}
SB_REGISTER_COMPONENT(AttributionStarter)

void AttributionStarter::started() {
  // A key authored in the scene wins over the settings. The fallback is written into the field
  // itself, so devKey holds the key in use from here on.
  if (devKey.empty()) devKey = ServiceSettings::of(engine()).attributionStarterDevKey;
  sdk::AttributionSdk& a = sdk::ServiceSdks::of(engine()).attribution();
  a.setIsDebug(isDebug);
  // A null receiver is how callbacks are switched off: with getConversionData false the SDK is
  // still initialised and started, but has nobody to call.
  a.initSDK(devKey, getConversionData ? engine::Ref<engine::Component>(this) : engine::Ref<engine::Component>());
  a.startSDK();
}

void AttributionStarter::onConversionDataSuccess(const std::string& conversionData) {
  AttributionCallbacks::onConversionDataSuccess(sdk::ServiceSdks::of(engine()).attribution(), conversionData);
}
void AttributionStarter::onConversionDataFail(const std::string& error) {
  AttributionCallbacks::onConversionDataFail(sdk::ServiceSdks::of(engine()).attribution(), error);
}
void AttributionStarter::onAppOpenAttribution(const std::string& attributionData) {
  AttributionCallbacks::onAppOpenAttribution(sdk::ServiceSdks::of(engine()).attribution(), attributionData);
}
void AttributionStarter::onAppOpenAttributionFailure(const std::string& error) {
  AttributionCallbacks::onAppOpenAttributionFailure(sdk::ServiceSdks::of(engine()).attribution(), error);
}
