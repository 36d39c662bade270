/*
 * Drives an image's fill amount to 1 or 0. Enabling restores the fill saved at creation before the
 * base class may animate. Animate() alternates direction and adds the loop, while FillIn() and
 * FillOut() call the shared fillTo() directly, so they neither loop nor change the next direction.
 */
#include "motion/TweenFill.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenFill::describe(engine::TypeBuilder<TweenFill>& t) {
  t.inherit<CustomTween>()
      .field("initialFillStyle", &TweenFill::initialFillStyle)
      .field("img", &TweenFill::img)
      .field("startFill", &TweenFill::startFill)
      .method("FillIn", &TweenFill::FillIn)
      .method("FillOut", &TweenFill::FillOut);
}
SB_REGISTER_COMPONENT(TweenFill)

void TweenFill::created() {
  CustomTween::created();
  img.reset(getComponent<engine::Image>());
  if (engine::Image* image = img.get())
    startFill = image->fillAmount();
  else
    reportMissing("Image");
}

void TweenFill::enabled() {
  if (engine::Image* image = img.get()) image->setFillAmount(startFill);
  CustomTween::enabled();
}

// Starts from the current fill, not the opposite end: from 0.25, filling to 1 covers 0.75 in the
// full duration. The handle is returned so that Animate() can add the swing.
engine::TweenHandle TweenFill::fillTo(float amount) {
  engine::Image* image = img.get();
  if (!image) {
    reportMissing("Image");
    return {};
  }
  engine::Ref<engine::Image> target = img;
  return tweens()
      .value(object(), image->fillAmount(), amount, duration,
             [target](float v) {
               if (engine::Image* i = target.get()) i->setFillAmount(v);
             })
      .ease(easingStyle)
      .delay(delay);
}

void TweenFill::Animate() {
  switch (initialFillStyle) {
    case FadeStyle::FadeIn: {
      engine::TweenHandle h = fillTo(1);
      if (loop) h.pingPong();
      // Flipped in loop mode too, so a later Animate() starts its swing towards the other end.
      initialFillStyle = FadeStyle::FadeOut;
      break;
    }
    case FadeStyle::FadeOut: {
      engine::TweenHandle h = fillTo(0);
      if (loop) h.pingPong();
      initialFillStyle = FadeStyle::FadeIn;
      break;
    }
  }
}

void TweenFill::FillIn() { fillTo(1); }
void TweenFill::FillOut() { fillTo(0); }
