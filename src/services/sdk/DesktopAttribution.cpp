/*
 * Simulates the attribution SDK by recording the calls made to it and logging some of them.
 * initSDK keeps a reference to one receiver, and raise later delivers a chosen callback to it, so
 * callbacks arrive only when raise is called. conversionDataToMap turns a callback's payload into
 * a flat map of strings.
 */
#include "services/sdk/DesktopAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/reflect_table.h"
#include "services/sdk/ServiceSettings.h"

namespace sdk {

void DesktopAttribution::setIsDebug(bool on) { record("debug", {{"on", on}}); }

void DesktopAttribution::initSDK(const std::string& devKey, engine::Ref<engine::Component> receiver) {
  engine::Component* c = receiver.get();
  // The reference is typed as a plain Component, so the interface can only be checked at run time.
  // A component without it is dropped and start-up continues as if none had been given.
  if (c && !dynamic_cast<ConversionReceiver*>(c)) {
    DesktopSdk::log(c->type().name() + " cannot receive conversion callbacks; none will be delivered");
    c = nullptr;
  }
  receiver_.reset(c);
  record("init", {{"devKey", ServiceSettings::masked(devKey)}, {"receiver", c != nullptr}});
  DesktopSdk::log("started with developer key " +
                  (devKey.empty() ? std::string("(none)") : ServiceSettings::masked(devKey)));
}

void DesktopAttribution::startSDK() { record("start"); }

void DesktopAttribution::sendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  record("event", {{"name", name}, {"values", values}});
}

void DesktopAttribution::log(const std::string& tag, const std::string& text) {
  record("log", {{"tag", tag}, {"text", text}});
  // Qualified because the two-argument log hides the base class's one-argument version.
  DesktopSdk::log(tag + ": " + text);
}

std::map<std::string, std::string> DesktopAttribution::conversionDataToMap(const std::string& text) {
  record("convert", {{"length", text.size()}});
  std::map<std::string, std::string> out;
  nlohmann::json j;
  std::string error;
  if (!engine::parseJson(text, "conversion data", j, error)) {
    DesktopSdk::log(error);
    return out;
  }
  if (!j.is_object()) return out;
  // Strings lose their quotes and other values keep their JSON text: {"a":"x","n":3,"o":{"b":1}}
  // gives a = x, n = 3 and o = {"b":1}.
  for (const auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return out;
}

bool DesktopAttribution::raise(Callback callback, const std::string& text) {
  // Indexed by the callback's value, so the names must follow the order of the Callback enum.
  static constexpr const char* kNames[] = {"onConversionDataSuccess", "onConversionDataFail", "onAppOpenAttribution",
                                           "onAppOpenAttributionFailure"};
  // Looked up again on each call, so a receiver that has died since initSDK gives null; the
  // attempt is then recorded as undelivered and the method returns false.
  auto* r = dynamic_cast<ConversionReceiver*>(receiver_.get());
  record("callback", {{"callback", kNames[static_cast<std::size_t>(callback)]}, {"delivered", r != nullptr}});
  if (!r) return false;
  switch (callback) {
    case Callback::ConversionDataSuccess:
      r->onConversionDataSuccess(text);
      break;
    case Callback::ConversionDataFail:
      r->onConversionDataFail(text);
      break;
    case Callback::AppOpenAttribution:
      r->onAppOpenAttribution(text);
      break;
    case Callback::AppOpenAttributionFailure:
      r->onAppOpenAttributionFailure(text);
      break;
  }
  return true;
}

}  // namespace sdk
