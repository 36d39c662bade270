#pragma once
// Starts the push SDK on its own when placed in a scene, with the built-in
// app identifier (settings.json, push.starterAppId); survives scene loads.
// With the bootstrap present too, the push start-up runs twice, once with
// each identifier.
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "services/sdk/PushSdk.h"

class PushStarter : public engine::Component {
  SB_COMPONENT(PushStarter)
 public:
  static void HandleNotificationOpened(const sdk::NotificationOpenedResult& result);

  // The push start-up sequence the game uses wherever it starts the SDK.
  static void startPushSdk(sdk::PushSdk& push, const std::string& appId,
                           sdk::PushInitBuilder::OpenedHandler onOpened);

 protected:
  void created() override;
  void started() override;
};
