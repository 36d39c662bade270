#pragma once
// The install-attribution SDK as the game uses it: start-up, in-app events,
// its logger and the conversion callbacks.
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace sdk {

// The four callbacks a conversion receiver gets, on the frame loop.
class ConversionReceiver {
 public:
  virtual ~ConversionReceiver() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionSdk {
 public:
  // Standard in-app event parameter keys.
  static constexpr const char* kCurrency = "currency";
  static constexpr const char* kRevenue = "revenue";
  static constexpr const char* kQuantity = "quantity";
  static constexpr const char* kContentType = "content_type";

  virtual ~AttributionSdk() = default;

  virtual void setIsDebug(bool on) = 0;
  // `receiver`: a component that implements ConversionReceiver, or null for
  // none. The SDK stops calling it once it dies.
  virtual void initSDK(const std::string& devKey, engine::Ref<engine::Component> receiver) = 0;
  virtual void startSDK() = 0;
  virtual void sendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
  virtual void log(const std::string& tag, const std::string& text) = 0;
  // A callback's text as a map; empty when the text is not a JSON object.
  virtual std::map<std::string, std::string> conversionDataToMap(const std::string& text) = 0;
};

}  // namespace sdk
