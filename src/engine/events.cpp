/*
 * Runs authored action lists and converts them to and from JSON. Decoding checks each action
 * against the live objects but keeps component and method as names, so invoke looks both up again
 * on each run and copes with targets that have gone since.
 */
#include "engine/events.h"

#include "engine/log.h"
#include "engine/reflect_table.h"
#include "engine/scene_object.h"

namespace engine {

void EventList::invoke(Log& log) const { invoke(log, {}); }

void EventList::invoke(Log& log, const std::vector<Json>& args) const {
  // Copies: an action may change the list it came from (e.g. re-wire a button).
  const std::vector<EventAction> acts = actions;
  const std::vector<Listener> ls = listeners_;
  for (const EventAction& a : acts) {
    SceneObject* target = a.target.get();
    if (!target) {
      log.write("event action " + a.component + "." + a.method + ": its target object is gone");
      continue;
    }
    Component* c = target->getComponentByType(a.component);
    const MethodInfo* m = c ? c->type().method(a.method) : nullptr;
    if (!m) {
      log.write("event action: \"" + target->name() + "\" has no " + a.component + "." + a.method);
      continue;
    }
    // An authored argument wins over the event's own. Otherwise those are passed only when their
    // count equals the method's arity: with one event argument, a method taking none is called
    // with an empty list.
    std::vector<Json> callArgs;
    if (a.argument)
      callArgs.push_back(*a.argument);
    else if (m->arity == args.size())
      callArgs = args;
    std::string error;
    m->call(*c, callArgs, error);
    if (!error.empty()) log.write("event action " + a.component + "." + a.method + ": " + error);
  }
  // Listeners receive the event's arguments whatever their number. One added during this run waits
  // for the next invoke, because the loop walks the copy.
  for (const Listener& l : ls) l(args);
}

// Actions gather in a local list that replaces out.actions only after all have passed, so a
// failure leaves the old list intact. Listeners are not touched.
bool Codec<EventList>::decode(const Json& j, EventList& out, DecodeContext& ctx, std::string& err) {
  if (!j.is_array()) return err = "expected a list of actions, got " + describeJson(j), false;
  std::vector<EventAction> acts;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& a = j[i];
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (!a.is_object() || !a.contains("target") || !a.contains("component") || !a.contains("method") ||
        !a["component"].is_string() || !a["method"].is_string())
      return err = at + "expected {\"target\", \"component\", \"method\", optional \"arg\"}", false;
    SceneObject* target = ctx.resolveObject(a["target"], err);
    // The resolver's reason is kept and prefixed with the action's position, such as "[0]: ".
    if (!target) return err = at + err, false;
    const std::string comp = a["component"].get<std::string>();
    const std::string method = a["method"].get<std::string>();
    // A missing "arg" and an explicit null mean the same: no authored argument.
    const Json arg = a.value("arg", Json());
    Component* c = target->getComponentByType(comp);
    if (!c) return err = at + "\"" + target->name() + "\" has no " + comp, false;
    const MethodInfo* m = c->type().method(method);
    if (!m) return err = at + comp + " has no method \"" + method + "\"", false;
    // Arity is checked only when an argument is authored; without one, a method of any arity is
    // accepted.
    if (!arg.is_null() && m->arity != 1)
      return err = at + comp + "." + method + " takes " + std::to_string(m->arity) + " argument(s), one is given", false;
    acts.push_back(
        {Ref<SceneObject>(target), comp, method, arg.is_null() ? nullptr : std::make_shared<const Json>(arg)});
  }
  out.actions = std::move(acts);
  return true;
}

// Writes the keys decode reads. A target that is gone becomes null, and listeners are left out
// because they exist only in code.
Json Codec<EventList>::encode(const EventList& v, EncodeContext& ctx) {
  Json a = Json::array();
  for (const EventAction& e : v.actions) {
    Json o = {{"target", e.target ? ctx.objectRef(*e.target) : Json()}, {"component", e.component}, {"method", e.method}};
    if (e.argument) o["arg"] = *e.argument;
    a.push_back(o);
  }
  return a;
}

}  // namespace engine
