#include "engine/component.h"

#include "engine/engine.h"
#include "engine/internal/invoke.h"
#include "engine/internal/routine_runner.h"
#include "engine/reflect_table.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
  if (!object_) {
    enabled_ = enabled;
    return;
  }
  object_->world().setComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return live_; }

void Component::callLater(std::string_view method, float delaySeconds) {
  const MethodInfo* m = type().method(method);
  Engine& e = engine();
  if (!m || m->arity != 0) {
    e.log().write(type().name() + ": no method \"" + std::string(method) + "\" to call later");
    return;
  }
  e.scheduler().schedule(*this, *m, e.time().time + delaySeconds, 0);
}

void Component::callRepeating(std::string_view method, float firstDelaySeconds, float intervalSeconds) {
  const MethodInfo* m = type().method(method);
  Engine& e = engine();
  if (!m || m->arity != 0) {
    e.log().write(type().name() + ": no method \"" + std::string(method) + "\" to call repeatedly");
    return;
  }
  if (intervalSeconds <= 0) {
    e.log().write(type().name() + ": repeating call \"" + std::string(method) +
                  "\" needs an interval above 0; it runs once");
    intervalSeconds = 0;
  }
  e.scheduler().schedule(*this, *m, e.time().time + firstDelaySeconds, intervalSeconds);
}

void Component::cancelCall(std::string_view method) { engine().scheduler().cancel(*this, method); }

void Component::cancelCalls() { engine().scheduler().cancelAll(*this); }

bool Component::isCallPending(std::string_view method) const { return engine().scheduler().isPending(*this, method); }

RoutineHandle Component::startRoutine(Routine routine) {
  Engine& e = engine();
  if (!object_->activeInHierarchy()) {
    e.log().write(type().name() + " on \"" + object_->name() + "\": a routine cannot start while the object is inactive");
    return {};
  }
  return e.routines().start(*this, std::move(routine), e.time().time, e.time().frameCount);
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace engine
