#pragma once
// Fades the object's image in and out. Single runs alternate direction and
// honour `delay`; in loop mode it fades out and in for as long as it stays
// enabled, with an optional random pause between fades.
#include "engine/math.h"
#include "engine/ui.h"
#include "motion/CustomTween.h"

class TweenFader : public CustomTween {
  SB_COMPONENT(TweenFader)
 public:
  FadeStyle fadeStyle = FadeStyle::FadeIn;  // direction of the next Animate(); flips each call
  bool repeatOnDisable = false;             // disabling restores initialColor and the authored direction
  bool inactiveOnTransparent = false;       // a single fade-out hides the object at its end
  bool randomizeDelay = false;              // loop mode: pause between fades
  engine::Vec2 minMaxRandom;                // pause bounds in seconds, both included
  engine::Ref<engine::Image> img;           // looked up at every enabling
  engine::Color initialColor;               // computed at every enabling
  FadeStyle initialFadeStyle = FadeStyle::FadeIn;  // the authored direction, saved at creation

  void Animate() override;
  void ResetFader();
  void FadeObjectOut();

 protected:
  void created() override;
  void enabled() override;
  void disabled() override;

 private:
  engine::Routine AnimateAfterDelay();
  void fadeTo(float alpha, bool single);
  void hideIfTransparentWanted();
  engine::RoutineHandle pause_;
};
