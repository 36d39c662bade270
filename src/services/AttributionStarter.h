#pragma once
// Starts the attribution SDK on its own when placed in a scene, and receives
// its conversion callbacks when `getConversionData` is set. An empty `devKey`
// is taken from settings.json (attribution.starterDevKey).
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "services/sdk/AttributionSdk.h"

class AttributionStarter : public engine::Component, public sdk::ConversionReceiver {
  SB_COMPONENT(AttributionStarter)
 public:
  std::string devKey;
  bool isDebug = false;
  bool getConversionData = false;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 protected:
  void started() override;
};
