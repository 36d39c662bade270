/*
 * Scales an object to endScale and back, one leg per Animate(), with atEndScale choosing the
 * target. Looping chains the legs through their completion callbacks.
 */
#include "motion/TweenScale.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenScale::describe(engine::TypeBuilder<TweenScale>& t) {
  t.inherit<CustomTween>()
      .field("repeatOnDisable", &TweenScale::repeatOnDisable)
      .field("endScale", &TweenScale::endScale)
      .field("initialScale", &TweenScale::initialScale)
      .field("atEndScale", &TweenScale::atEndScale);
}
SB_REGISTER_COMPONENT(TweenScale)

void TweenScale::created() {
  atEndScale = false;
  initialScale = transform().localScale();
  CustomTween::created();
}

void TweenScale::disabled() {
  // Tweens go first, so none overwrites the restored scale.
  CustomTween::disabled();
  if (repeatOnDisable) {
    transform().setLocalScale(initialScale);
    atEndScale = false;
  }
}

void TweenScale::Animate() {
  const engine::Vec3 target = atEndScale ? initialScale : endScale;
  engine::TweenHandle h = tweens().scaleLocal(object(), target, duration).ease(easingStyle).delay(delay);
  if (loop) {
    // Each leg is a new tween, so `delay` applies again; the flip below has already turned the
    // direction.
    engine::Ref<TweenScale> self(this);
    h.onComplete([self] {
      if (TweenScale* me = self.get()) me->Animate();
    });
  }
  atEndScale = !atEndScale;
}
