#pragma once
// Bobs its object up and down about where it was created:
// position = rest - up * sin((time + offset) * period) * height.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

class WaterBob : public engine::Component {
  SB_COMPONENT(WaterBob)
 public:
  float height = 0.1f;  // amplitude, world units
  float period = 1.0f;  // factor on time inside the sine (radians per second)
  engine::Vec3 initialPosition;  // taken at creation
  float offset = 0;              // phase in seconds, drawn in [-1, 1] at creation

 protected:
  void created() override;
  void tick() override;
};
