/*
 * Records the push start-up calls and keeps a single opened handler. The builder returned by
 * startInit writes into its DesktopPush, so a handler given there is the one
 * raiseNotificationOpened later runs.
 */
#include "services/sdk/DesktopPush.h"

#include "services/sdk/ServiceSettings.h"

namespace sdk {

PushInitBuilder& DesktopPush::startInit(const std::string& appId, const std::string& secondId) {
  record("begin_init", {{"appId", ServiceSettings::masked(appId)}, {"secondId", ServiceSettings::masked(secondId)}});
  log("starting with app identifier " + (appId.empty() ? std::string("(none)") : ServiceSettings::masked(appId)));
  return builder_;
}

void DesktopPush::setInFocusDisplaying(InFocusDisplay mode) {
  record("in_focus_displaying", {{"mode", static_cast<int>(mode)}});
}

bool DesktopPush::raiseNotificationOpened(const NotificationOpenedResult& result) {
  // Recorded before the handler runs, so an undelivered raise also leaves an entry, with delivered
  // false.
  record("event", {{"event", "notification_opened"}, {"delivered", static_cast<bool>(opened_)}});
  if (!opened_) return false;
  opened_(result);
  return true;
}

PushInitBuilder& DesktopPush::Builder::handleNotificationOpened(OpenedHandler handler) {
  sdk_.record("opened_handler", {{"given", static_cast<bool>(handler)}});
  // Replaces the earlier handler; an empty one makes raiseNotificationOpened return false again.
  sdk_.opened_ = std::move(handler);
  return *this;
}

PushInitBuilder& DesktopPush::Builder::settings(const std::map<std::string, bool>& values) {
  sdk_.record("settings", {{"settings", values}});
  return *this;
}

void DesktopPush::Builder::endInit() { sdk_.record("end_init"); }

}  // namespace sdk
