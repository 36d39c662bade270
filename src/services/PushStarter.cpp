/*
 * Runs the push SDK's start-up chain with the identifier from the settings and keeps its object
 * across scene loads. The chain is a static method that takes the identifier and handler as
 * arguments, so other code can start the SDK the same way. Opened notifications are ignored here.
 */
#include "services/PushStarter.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "services/sdk/ServiceSdks.h"
#include "services/sdk/ServiceSettings.h"

void PushStarter::describe(engine::TypeBuilder<PushStarter>&) {}
SB_REGISTER_COMPONENT(PushStarter)

void PushStarter::HandleNotificationOpened(const sdk::NotificationOpenedResult&) {}

void PushStarter::startPushSdk(sdk::PushSdk& push, const std::string& appId,
                               sdk::PushInitBuilder::OpenedHandler onOpened) {
  // The handler and settings go in before endInit closes the chain.
  push.startInit(appId, "")
      .handleNotificationOpened(std::move(onOpened))
      .settings({{"kOSSettingsAutoPrompt", false}, {"kOSSettingsInAppLaunchURL", false}})
      .endInit();
  // A push that arrives while the game is in front shows as an ordinary notification.
  push.setInFocusDisplaying(sdk::InFocusDisplay::Notification);
}

void PushStarter::created() { engine().world().keepAcrossLoads(object()); }

void PushStarter::started() {
  startPushSdk(sdk::ServiceSdks::of(engine()).push(), ServiceSettings::of(engine()).pushStarterAppId,
               &PushStarter::HandleNotificationOpened);
}
