/*
 * Fades a label by changing only the alpha of its colour. Creation and every enabling make the
 * label transparent, then the base class may call Animate(), which runs fade() in the authored
 * direction.
 */
#include "motion/TweenFadeText.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/reflect_table.h"

void TweenFadeText::describe(engine::TypeBuilder<TweenFadeText>& t) {
  t.inherit<CustomTween>()
      .field("fadeStyle", &TweenFadeText::fadeStyle)
      .field("repeatOnDisable", &TweenFadeText::repeatOnDisable)
      .field("inactiveOnTransparent", &TweenFadeText::inactiveOnTransparent)
      .field("text", &TweenFadeText::text)
      .field("initialColor", &TweenFadeText::initialColor);
}
SB_REGISTER_COMPONENT(TweenFadeText)

void TweenFadeText::created() {
  CustomTween::created();
  text.reset(getComponent<engine::Label>());
  engine::Label* label = text.get();
  if (!label) return reportMissing("Label");
  initialColor = label->color;
  // Only alpha is cleared; red, green and blue stay as authored, so raising alpha alone brings the
  // label back in its own colour.
  initialColor.a = 0;
  label->color = initialColor;
}

void TweenFadeText::enabled() {
  // A FadeOut label is made transparent here too; its tween then starts from alpha 1.
  if (engine::Label* label = text.get()) label->color = initialColor;
  CustomTween::enabled();
}

void TweenFadeText::disabled() {
  CustomTween::disabled();
  if (repeatOnDisable)
    if (engine::Label* label = text.get()) label->color = initialColor;
}

void TweenFadeText::fade(float from, float to, bool hideAtEnd) {
  if (!text) return reportMissing("Label");
  engine::Ref<engine::Label> label = text;
  engine::TweenHandle h = tweens().value(object(), from, to, duration, [label](float a) {
    // Overshooting eases (back, elastic) must not leave a valid alpha.
    if (engine::Label* l = label.get()) l->color.a = std::clamp(a, 0.f, 1.f);
  });
  h.ease(easingStyle);
  // Looping takes precedence over hideAtEnd: a swinging fade never hides the object.
  if (loop) {
    h.pingPong();
  } else if (hideAtEnd) {
    engine::Ref<TweenFadeText> self(this);
    h.onComplete([self] {
      // Without inactiveOnTransparent this calls setActive(true) rather than leaving the state
      // alone.
      if (TweenFadeText* me = self.get()) me->object().setActive(!me->inactiveOnTransparent);
    });
  }
}

void TweenFadeText::Animate() {
  switch (fadeStyle) {
    case FadeStyle::FadeIn: fade(0, 1, false); break;
    case FadeStyle::FadeOut: fade(1, 0, true); break;
  }
}
