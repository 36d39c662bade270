#pragma once
// Fades a whole interface group (the object's CanvasGroup) between the
// bounds of `minMaxAlpha`. The direction is authored and never changes; a
// single fade-out does nothing while the object is inactive.
#include "engine/math.h"
#include "engine/ui.h"
#include "motion/CustomTween.h"

class TweenFadeGroup : public CustomTween {
  SB_COMPONENT(TweenFadeGroup)
 public:
  engine::Vec2 minMaxAlpha{0, 1};  // x the lowest alpha, y the highest
  FadeStyle fadeStyle = FadeStyle::FadeIn;
  bool repeatOnDisable = false;        // disabling restores initialAlpha
  bool inactiveOnTransparent = false;  // a single fade-out hides the object at its end
  engine::Ref<engine::CanvasGroup> group;  // looked up at creation
  float initialAlpha = 0;                  // the group's alpha at creation

  void Animate() override;
  // As Animate() with the direction given, never with a start delay.
  void FadeGroup(bool fadeIn);

 protected:
  void created() override;
  void enabled() override;
  void disabled() override;

 private:
  void run(bool fadeIn, bool withDelay);
  float low() const { return minMaxAlpha.x; }
  float high() const { return minMaxAlpha.y; }
  void setAlpha(float a);
};
