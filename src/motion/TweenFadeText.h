#pragma once
// Fades the object's text label. The label is invisible from creation until
// it fades in; the direction is authored and never changes.
#include "engine/math.h"
#include "engine/ui.h"
#include "motion/CustomTween.h"

class TweenFadeText : public CustomTween {
  SB_COMPONENT(TweenFadeText)
 public:
  FadeStyle fadeStyle = FadeStyle::FadeIn;  // direction of every Animate()
  bool repeatOnDisable = false;             // disabling makes the label transparent again
  bool inactiveOnTransparent = false;       // a single fade-out hides the object at its end
  engine::Ref<engine::Label> text;          // looked up at creation
  engine::Color initialColor;               // the label's colour at creation, alpha 0

  // `delay` is never applied.
  void Animate() override;

 protected:
  void created() override;
  void enabled() override;
  void disabled() override;

 private:
  void fade(float from, float to, bool hideAtEnd);
};
