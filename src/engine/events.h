#pragma once
// Authored action lists (a button's click, a toggle's change): each action
// names a target object, a component type on it, a method and an optional
// argument. Code may add listeners too. Actions run in authored order, then
// listeners in the order they were added.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/reflect.h"

namespace engine {

struct EventAction {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  // None: the method gets the event's own arguments (if it takes them). Held
  // by pointer so that declaring a button does not need the JSON library.
  std::shared_ptr<const Json> argument;
};

class EventList {
 public:
  std::vector<EventAction> actions;

  using Listener = std::function<void(const std::vector<Json>& args)>;
  void addListener(Listener l) { listeners_.push_back(std::move(l)); }
  void removeAllListeners() { listeners_.clear(); }
  // Runs every action and listener; a broken action is logged and skipped.
  void invoke(Log& log) const;
  void invoke(Log& log, const std::vector<Json>& args) const;
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<Listener> listeners_;
};

template <>
struct Codec<EventList> {
  static bool decode(const Json& j, EventList& out, DecodeContext& ctx, std::string& err);
  static Json encode(const EventList& v, EncodeContext& ctx);
};

}  // namespace engine
