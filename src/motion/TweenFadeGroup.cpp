/*
 * Fades a CanvasGroup's alpha between two authored bounds. Enabling puts the group at the bound
 * its direction starts from, then lets the base class decide whether to animate. Animate() and
 * FadeGroup() both end in run(), which builds the tween; only the first passes the start delay on.
 */
#include "motion/TweenFadeGroup.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenFadeGroup::describe(engine::TypeBuilder<TweenFadeGroup>& t) {
  t.inherit<CustomTween>()
      .field("minMaxAlpha", &TweenFadeGroup::minMaxAlpha)
      .field("fadeStyle", &TweenFadeGroup::fadeStyle)
      .field("repeatOnDisable", &TweenFadeGroup::repeatOnDisable)
      .field("inactiveOnTransparent", &TweenFadeGroup::inactiveOnTransparent)
      .field("group", &TweenFadeGroup::group)
      .field("initialAlpha", &TweenFadeGroup::initialAlpha)
      .method("FadeGroup", &TweenFadeGroup::FadeGroup);
}
SB_REGISTER_COMPONENT(TweenFadeGroup)

void TweenFadeGroup::created() {
  CustomTween::created();
  group.reset(getComponent<engine::CanvasGroup>());
  if (engine::CanvasGroup* g = group.get())
    initialAlpha = g->alpha;
  else
    reportMissing("CanvasGroup");
}

// The starting alpha goes in before the base step, which may start the tween. It is set even when
// startOnEnable is off, so a FadeIn group then waits at its low bound.
void TweenFadeGroup::enabled() {
  switch (fadeStyle) {
    case FadeStyle::FadeIn: setAlpha(low()); break;
    case FadeStyle::FadeOut: setAlpha(high()); break;
  }
  CustomTween::enabled();
}

void TweenFadeGroup::disabled() {
  // Cancel first, so that no running fade writes over the restored alpha.
  CustomTween::disabled();
  if (repeatOnDisable)
    if (engine::CanvasGroup* g = group.get()) g->alpha = initialAlpha;
}

void TweenFadeGroup::setAlpha(float a) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = a;
}

void TweenFadeGroup::run(bool fadeIn, bool withDelay) {
  if (!group) return reportMissing("CanvasGroup");
  // A single fade-out of a hidden group would only hide it again.
  if (!fadeIn && !loop && !object().activeInHierarchy()) return;
  const float from = fadeIn ? low() : high();
  const float to = fadeIn ? high() : low();
  // Overshooting eases (back, elastic) must not leave the authored bounds.
  const float lo = std::min(from, to);
  // std::clamp needs its bounds in order. Fading out with minMaxAlpha (0.2, 1) gives from 1 and to
  // 0.2, hence lo 0.2 and hi 1.
  const float hi = std::max(from, to);
  engine::Ref<engine::CanvasGroup> target = group;
  engine::TweenHandle h = tweens().value(object(), from, to, duration, [target, lo, hi](float a) {
    if (engine::CanvasGroup* g = target.get()) g->alpha = std::clamp(a, lo, hi);
  });
  h.ease(easingStyle);
  // A loop never ends by itself, so it leaves before the delay and the completion step are
  // attached.
  if (loop) {
    h.pingPong();
    return;
  }
  if (withDelay) h.delay(delay);
  if (!fadeIn) {
    engine::Ref<TweenFadeGroup> self(this);
    h.onComplete([self] {
      if (TweenFadeGroup* me = self.get(); me && me->inactiveOnTransparent) me->object().setActive(false);
    });
  }
}

void TweenFadeGroup::Animate() {
  switch (fadeStyle) {
    case FadeStyle::FadeIn: run(true, true); break;
    case FadeStyle::FadeOut: run(false, true); break;
  }
}

void TweenFadeGroup::FadeGroup(bool fadeIn) { run(fadeIn, false); }
