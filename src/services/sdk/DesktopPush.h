#pragma once
// The desktop's push SDK: records the start-up sequence. Opened
// notifications can be raised by tests and reach the last handler given.
#include "services/sdk/DesktopSdk.h"
#include "services/sdk/PushSdk.h"

namespace sdk {

class DesktopPush : public PushSdk, public DesktopSdk {
 public:
  explicit DesktopPush(engine::Engine& engine) : DesktopSdk(engine, "push"), builder_(*this) {}

  PushInitBuilder& startInit(const std::string& appId, const std::string& secondId) override;
  void setInFocusDisplaying(InFocusDisplay mode) override;

  // False when no opened handler has been given.
  bool raiseNotificationOpened(const NotificationOpenedResult& result);

 private:
  class Builder : public PushInitBuilder {
   public:
    explicit Builder(DesktopPush& sdk) : sdk_(sdk) {}
    PushInitBuilder& handleNotificationOpened(OpenedHandler handler) override;
    PushInitBuilder& settings(const std::map<std::string, bool>& values) override;
    void endInit() override;

   private:
    DesktopPush& sdk_;
  };
  Builder builder_;
  PushInitBuilder::OpenedHandler opened_;
};

}  // namespace sdk
