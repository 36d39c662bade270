#pragma once
// Scales its object between the scale it had at creation and `endScale`,
// alternating at every Animate(); with `loop` it pulses, waiting `delay`
// before every leg.
#include "engine/math.h"
#include "motion/CustomTween.h"

class TweenScale : public CustomTween {
  SB_COMPONENT(TweenScale)
 public:
  bool repeatOnDisable = false;  // disabling restores initialScale and the direction
  engine::Vec3 endScale;
  engine::Vec3 initialScale;  // captured once, at creation
  bool atEndScale = false;    // next Animate() goes back to initialScale when true

  void Animate() override;

 protected:
  void created() override;
  void disabled() override;
};
