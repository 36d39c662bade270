/*
 * Gives components their access to the engine's services: enabling goes to the world, delayed
 * calls to the scheduler and routines to the routine runner. Calls given by name or by member meet
 * in one helper, which checks the method against the reflection table before scheduling it. Nearly
 * everything here goes through object_, so a component must be attached to an object first;
 * setEnabled is the exception.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/internal/invoke.h"
#include "engine/internal/routine_runner.h"
#include "engine/reflect_table.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
  // Not attached yet, so no hooks can run: only the flag is kept.
  if (!object_) {
    enabled_ = enabled;
    return;
  }
  object_->world().setComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return live_; }

namespace {

// `m` is what the reflection table gave for `shown` (null: not there).
void schedule(Component& self, const MethodInfo* m, const std::string& shown, float firstDelaySeconds,
              float intervalSeconds, bool repeating) {
  Engine& e = self.engine();
  // Only methods without parameters can be scheduled, since a delayed call has no arguments to
  // pass.
  if (!m || m->arity != 0) {
    e.log().write(self.type().name() + ": no method " + shown + (repeating ? " to call repeatedly" : " to call later"));
    return;
  }
  if (repeating && intervalSeconds <= 0) {
    e.log().write(self.type().name() + ": repeating call " + shown + " needs an interval above 0; it runs once");
    intervalSeconds = 0;
  }
  // The due time is absolute: at time 12.5 a delay of 2 gives 14.5. An interval of 0 means the
  // call runs once.
  e.scheduler().schedule(self, *m, e.time().time + firstDelaySeconds, repeating ? intervalSeconds : 0);
}

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

void Component::callLater(std::string_view method, float delaySeconds) {
  schedule(*this, type().method(method), inQuotes(method), delaySeconds, 0, false);
}

void Component::callRepeating(std::string_view method, float firstDelaySeconds, float intervalSeconds) {
  schedule(*this, type().method(method), inQuotes(method), firstDelaySeconds, intervalSeconds, true);
}

void Component::callLaterAction(Action action, float firstDelaySeconds, float intervalSeconds, bool repeating) {
  // A null result is passed on, so that schedule() logs it.
  const MethodInfo* m = type().method(action);
  schedule(*this, m, m ? inQuotes(m->name) : "(a member it does not describe)", firstDelaySeconds, intervalSeconds,
           repeating);
}

void Component::cancelCall(std::string_view method) { engine().scheduler().cancel(*this, method); }

void Component::cancelAction(Action action) {
  // Cancels by the reflected name, exactly as cancelCall with that name would.
  if (const MethodInfo* m = type().method(action)) cancelCall(m->name);
}

void Component::cancelCalls() { engine().scheduler().cancelAll(*this); }

bool Component::isCallPending(std::string_view method) const { return engine().scheduler().isPending(*this, method); }

bool Component::isActionPending(Action action) const {
  const MethodInfo* m = type().method(action);
  return m && isCallPending(m->name);
}

RoutineHandle Component::startRoutine(Routine routine) {
  Engine& e = engine();
  // The caller gets an empty handle here, not an error.
  if (!object_->activeInHierarchy()) {
    e.log().write(type().name() + " on \"" + object_->name() + "\": a routine cannot start while the object is inactive");
    return {};
  }
  return e.routines().start(*this, std::move(routine), e.time().time, e.time().frameCount);
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace engine
