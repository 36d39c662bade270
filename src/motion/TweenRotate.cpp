/*
 * Turns an object about its local z axis between two angles. Enabling resets both the angle and
 * the direction flag, then lets the base class decide whether to animate. Animate() and Rotate()
 * share turnTo(), where only single turns fire OnFinished.
 */
#include "motion/TweenRotate.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenRotate::describe(engine::TypeBuilder<TweenRotate>& t) {
  t.inherit<CustomTween>()
      .field("startRotation", &TweenRotate::startRotation)
      .field("endRotation", &TweenRotate::endRotation)
      .field("OnFinished", &TweenRotate::OnFinished)
      .field("atStartRotation", &TweenRotate::atStartRotation)
      .method("StartRotation", &TweenRotate::restingRotation)
      .method("Rotate", &TweenRotate::Rotate)
      .method("ResetRotate", &TweenRotate::ResetRotate);
}
SB_REGISTER_COMPONENT(TweenRotate)

void TweenRotate::enabled() {
  // Flag and angle are set together, before the base step, because Animate() picks its target from
  // the flag.
  atStartRotation = true;
  transform().setLocalEulerAngles({0, 0, startRotation});
  CustomTween::enabled();
}

void TweenRotate::turnTo(float degrees, bool pingPong) {
  engine::TweenHandle h = tweens().rotateLocal(object(), {0, 0, degrees}, duration).ease(easingStyle).delay(delay);
  if (pingPong) {
    h.pingPong();
    return;
  }
  engine::Ref<TweenRotate> self(this);
  h.onComplete([self] {
    if (TweenRotate* me = self.get()) me->OnFinished.invoke(me->engine().log());
  });
}

void TweenRotate::Animate() {
  if (loop)
    turnTo(endRotation, true);
  else
    turnTo(atStartRotation ? endRotation : startRotation, false);
  // Only single turns read the flag; a loop always swings towards endRotation.
  atStartRotation = !atStartRotation;
}

// Leaves atStartRotation alone, so the next Animate() goes where it would have gone anyway.
void TweenRotate::Rotate(bool rotateIn) { turnTo(rotateIn ? endRotation : startRotation, false); }

void TweenRotate::ResetRotate() { tweens().cancelAll(object()); }
