// The driver's "hover" op: the pointer moves onto an interface object (the
// one it was over gets its exit, this one its enter, through the interface
// event system) or off every object.
#include "app/driver.h"
#include "app/object_paths.h"
#include "engine/engine.h"
#include "engine/ui_events.h"

namespace app {
namespace {

Json hoverOp(DriverSession& s, const Json& req) {
  if (const std::string bad = selectorTypeError(req); !bad.empty()) return DriverSession::fail(bad);
  std::string error;
  bool given = false;
  engine::SceneObject* target = select(s.engine().world(), req, error, given);
  if (given && !target) return DriverSession::fail(error);
  if (target && !target->activeInHierarchy())
    return DriverSession::fail("\"" + pathOf(*target) + "\" is not active in the scene");
  engine::UiEvents& events = engine::UiEvents::of(s.engine());
  if (target)
    events.hover(target);
  else
    events.hoverNone();
  const engine::SceneObject* now = events.hovered();
  return DriverSession::ok({{"hovered", now ? Json(pathOf(*now)) : Json()}});
}

[[maybe_unused]] const bool registered = [] {
  DriverOps::add("hover", hoverOp);
  return true;
}();

}  // namespace
}  // namespace app
