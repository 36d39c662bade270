#pragma once
// The desktop's attribution SDK: records every call. The conversion
// callbacks are raised by tests (raise*) and reach the receiver given at
// initialisation, if it still lives.
#include "services/sdk/AttributionSdk.h"
#include "services/sdk/DesktopSdk.h"

namespace sdk {

class DesktopAttribution : public AttributionSdk, public DesktopSdk {
 public:
  explicit DesktopAttribution(engine::Engine& engine) : DesktopSdk(engine, "attribution") {}

  void setIsDebug(bool on) override;
  void initSDK(const std::string& devKey, engine::Ref<engine::Component> receiver) override;
  void startSDK() override;
  void sendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  void log(const std::string& tag, const std::string& text) override;
  std::map<std::string, std::string> conversionDataToMap(const std::string& text) override;

  enum class Callback { ConversionDataSuccess, ConversionDataFail, AppOpenAttribution, AppOpenAttributionFailure };
  // False when no live receiver was given.
  bool raise(Callback callback, const std::string& text);

 private:
  engine::Ref<engine::Component> receiver_;
};

}  // namespace sdk
