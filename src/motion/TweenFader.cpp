/*
 * Fades an image towards alpha 0 or 1, changing direction at each Animate(). Enabling works out
 * the starting colour before the base class may start a fade. In loop mode each finished fade
 * calls Animate() again, either directly or through a routine that waits a random time first;
 * disabling has to stop both the tween and that routine.
 */
#include "motion/TweenFader.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenFader::describe(engine::TypeBuilder<TweenFader>& t) {
  t.inherit<CustomTween>()
      .field("fadeStyle", &TweenFader::fadeStyle)
      .field("repeatOnDisable", &TweenFader::repeatOnDisable)
      .field("inactiveOnTransparent", &TweenFader::inactiveOnTransparent)
      .field("randomizeDelay", &TweenFader::randomizeDelay)
      .field("minMaxRandom", &TweenFader::minMaxRandom)
      .field("img", &TweenFader::img)
      .field("initialColor", &TweenFader::initialColor)
      .field("initialFadeStyle", &TweenFader::initialFadeStyle)
      .method("ResetFader", &TweenFader::ResetFader)
      .method("FadeObjectOut", &TweenFader::FadeObjectOut);
}
SB_REGISTER_COMPONENT(TweenFader)

void TweenFader::created() {
  CustomTween::created();
  initialFadeStyle = fadeStyle;
}

void TweenFader::enabled() {
  img.reset(getComponent<engine::Image>());
  if (engine::Image* image = img.get()) {
    initialColor = image->color;
    // Alpha is the start of the coming fade: 0 before a fade-in, 1 before a fade-out. This must
    // precede the base step, since Animate() flips fadeStyle. The image itself is changed only if
    // startOnEnable is set.
    initialColor.a = fadeStyle == FadeStyle::FadeIn ? 0.f : 1.f;
    if (startOnEnable) image->color = initialColor;
  } else {
    reportMissing("Image");
  }
  CustomTween::enabled();
}

void TweenFader::disabled() {
  CustomTween::disabled();
  // A pause between looped fades would otherwise restart the loop while disabled.
  if (pause_) stopRoutine(std::exchange(pause_, {}));
  if (repeatOnDisable) {
    if (engine::Image* image = img.get()) image->color = initialColor;
    // Without this, an odd number of fades would leave the next enabling going the opposite way.
    fadeStyle = initialFadeStyle;
  }
}

void TweenFader::hideIfTransparentWanted() { object().setActive(!inactiveOnTransparent); }

// Passes only a target, no starting alpha. `single` marks a fade-out that may hide the object, and
// counts only outside loop mode, as does `delay`.
void TweenFader::fadeTo(float alpha, bool single) {
  engine::Image* image = img.get();
  if (!image) return reportMissing("Image");
  engine::TweenHandle h = tweens().alpha(*image, alpha, duration).ease(easingStyle);
  engine::Ref<TweenFader> self(this);
  if (loop) {
    h.onComplete([self] {
      TweenFader* me = self.get();
      if (!me) return;
      if (me->randomizeDelay)
        me->pause_ = me->startRoutine(me->AnimateAfterDelay());
      else
        me->Animate();
    });
  } else {
    h.delay(delay);
    if (single) h.onComplete([self] {
      if (TweenFader* me = self.get()) me->hideIfTransparentWanted();
    });
  }
}

void TweenFader::Animate() {
  switch (fadeStyle) {
    case FadeStyle::FadeOut:
      fadeTo(0, true);
      // The flip is what makes a loop alternate: the completion callback calls Animate() again,
      // which now reads the other direction. It happens even when fadeTo() found no image.
      fadeStyle = FadeStyle::FadeIn;
      break;
    case FadeStyle::FadeIn:
      fadeTo(1, false);
      fadeStyle = FadeStyle::FadeOut;
      break;
  }
}

engine::Routine TweenFader::AnimateAfterDelay() {
  co_await engine::seconds(engine().random().range(minMaxRandom.x, minMaxRandom.y));
  // The wait is over, so the handle is dropped before the next fade; a later disabling then finds
  // no pause to stop.
  pause_ = {};
  Animate();
}

void TweenFader::ResetFader() {
  tweens().cancelAll(object());
  if (engine::Image* image = img.get()) image->color = initialColor;
  fadeStyle = FadeStyle::FadeOut;
}

// Stands outside the alternation: no delay, no loop, and fadeStyle stays as it was, so the next
// Animate() keeps its direction.
void TweenFader::FadeObjectOut() {
  engine::Image* image = img.get();
  if (!image) return reportMissing("Image");
  engine::Ref<TweenFader> self(this);
  tweens().alpha(*image, 0, duration).ease(easingStyle).onComplete([self] {
    if (TweenFader* me = self.get()) me->hideIfTransparentWanted();
  });
}
