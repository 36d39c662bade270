// The driver's services ops: the desktop ad SDK's availability and video
// events, the social SDK's hide callback and its graph answer text.
#include "app/driver.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "services/sdk/DesktopAdMediation.h"
#include "services/sdk/DesktopSocial.h"
#include "services/sdk/ServiceSdks.h"

namespace app {
namespace {

// The whole request is checked before the SDK is touched, so a wrong type or an unknown event name
// changes nothing. With both keys given, availability is set first and the event is raised after
// it.
Json adsOp(DriverSession& s, const Json& req) {
  const bool hasAvailable = req.contains("available");
  const bool hasEvent = req.contains("event");
  if (!hasAvailable && !hasEvent)
    return DriverSession::fail("ads needs \"available\": true or false, or \"event\": one of opened, started, ended, "
                               "rewarded, closed, show_failed");
  if (hasAvailable && !req["available"].is_boolean()) return DriverSession::fail("\"available\" must be true or false");
  // Filled in by videoEventByName below, and read only when the request carries an event.
  sdk::DesktopAdMediation::VideoEvent event{};
  if (hasEvent && (!req["event"].is_string() ||
                   !sdk::DesktopAdMediation::videoEventByName(req["event"].get<std::string>(), event)))
    return DriverSession::fail("\"event\" must be one of opened, started, ended, rewarded, closed, show_failed; got " +
                               engine::describeJson(req["event"]));
  sdk::DesktopAdMediation* ads = sdk::ServiceSdks::of(s.engine()).desktopAds();
  if (!ads) return DriverSession::fail("ads: the ad SDK in use is not the desktop one; its events cannot be raised here");
  if (hasAvailable) ads->setAvailable(req["available"].get<bool>());
  if (hasEvent) ads->raise(event);
  return DriverSession::ok();
}

// Takes a hide event, a graph answer or both in one request. The type checks come first, so a
// malformed half stops the other half from taking effect.
Json socialOp(DriverSession& s, const Json& req) {
  const bool hasEvent = req.contains("event");
  const bool hasResponse = req.contains("graphResponse");
  if (!hasEvent && !hasResponse)
    return DriverSession::fail("social needs \"event\": \"hide\" with \"shown\": true or false, or \"graphResponse\": TEXT");
  if (hasEvent) {
    // A JSON value that is not a string compares unequal here, so a number or null gets this
    // answer too.
    if (req["event"] != "hide") return DriverSession::fail("social: the only event is \"hide\"; got " + engine::describeJson(req["event"]));
    if (!req.contains("shown") || !req["shown"].is_boolean())
      return DriverSession::fail("social hide needs \"shown\": true (the game shows again) or false (it is covered)");
  }
  if (hasResponse && !req["graphResponse"].is_string())
    return DriverSession::fail("\"graphResponse\" must be a string (the raw answer text, JSON or not)");
  sdk::DesktopSocial* social = sdk::ServiceSdks::of(s.engine()).desktopSocial();
  if (!social) return DriverSession::fail("social: the social SDK in use is not the desktop one");
  // The answer text is stored before the hide is raised, so it stays set even when the hide then
  // fails for want of a callback.
  if (hasResponse) social->setGraphResponse(req["graphResponse"].get<std::string>());
  if (hasEvent && !social->raiseHide(req["shown"].get<bool>()))
    return DriverSession::fail("social hide: the social SDK has no hide callback yet (the game gives it when it starts the SDK)");
  return DriverSession::ok();
}

// The initializer runs for its side effect during static initialization: it enters both ops by
// name. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool registered = [] {
  DriverOps::add("ads", adsOp);
  DriverOps::add("social", socialOp);
  return true;
}();

}  // namespace
}  // namespace app
