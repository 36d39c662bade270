#pragma once
// Animates the fill amount of the object's image: each Animate() fills it
// to 1 or empties it to 0, alternating; with `loop` it swings endlessly.
#include "engine/ui.h"
#include "motion/CustomTween.h"

class TweenFill : public CustomTween {
  SB_COMPONENT(TweenFill)
 public:
  FadeStyle initialFillStyle = FadeStyle::FadeIn;  // FadeIn fills to 1, FadeOut empties; flips each Animate()
  engine::Ref<engine::Image> img;                  // looked up at creation
  float startFill = 0;                             // the fill amount at creation, restored at every enabling

  void Animate() override;
  void FillIn();
  void FillOut();

 protected:
  void created() override;
  void enabled() override;

 private:
  engine::TweenHandle fillTo(float amount);
};
