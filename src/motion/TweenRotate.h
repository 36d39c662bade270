#pragma once
// Swings its object about the local z axis between two angles: one turn per
// Animate() (alternating), or, with `loop`, an endless swing.
#include "engine/events.h"
#include "motion/CustomTween.h"

class TweenRotate : public CustomTween {
  SB_COMPONENT(TweenRotate)
 public:
  float startRotation = 0;  // degrees about local z, at rest
  float endRotation = 0;
  engine::EventList OnFinished;  // fired when a single turn ends
  bool atStartRotation = false;  // next single turn goes to endRotation when true

  float restingRotation() const { return startRotation; }
  void Animate() override;
  void Rotate(bool rotateIn);
  void ResetRotate();

 protected:
  void enabled() override;

 private:
  void turnTo(float degrees, bool pingPong);
};
