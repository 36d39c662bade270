/*
 * Gives animating components a shared life cycle: creation arms a first-time flag, enabling
 * decides whether to call the subclass's Animate(), and disabling cancels the object's tweens.
 * Overrides call these base steps explicitly, so each subclass chooses what happens before and
 * after them.
 */
#include "motion/CustomTween.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void CustomTween::describe(engine::TypeBuilder<CustomTween>& t) {
  t.field("easingStyle", &CustomTween::easingStyle)
      .field("duration", &CustomTween::duration)
      .field("delay", &CustomTween::delay)
      .field("startOnEnable", &CustomTween::startOnEnable)
      .field("firstTimeOnly", &CustomTween::firstTimeOnly)
      .field("loop", &CustomTween::loop)
      .field("first", &CustomTween::first)
      .method("Animate", &CustomTween::Animate);
}
SB_REGISTER_COMPONENT(CustomTween)

void CustomTween::created() { first = true; }

void CustomTween::enabled() {
  if (startOnEnable && (!firstTimeOnly || first)) {
    // Cleared only by an enabling that animates; while startOnEnable is off, it stays true.
    first = false;
    Animate();
  }
}

void CustomTween::disabled() { tweens().cancelAll(object()); }

void CustomTween::reportMissing(const char* what) {
  if (reported_) return;
  reported_ = true;
  engine().log().write(type().name() + " on \"" + object().name() + "\": no " + what +
                       " on the object, nothing to animate");
}
