/*
 * Sets the position from the clock on each tick instead of adding steps, so no drift from
 * initialPosition builds up.
 */
#include "gameplay/WaterBob.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/reflect_table.h"

void WaterBob::describe(engine::TypeBuilder<WaterBob>& t) {
  t.field("height", &WaterBob::height)
      .field("period", &WaterBob::period)
      .field("initialPosition", &WaterBob::initialPosition)
      .field("offset", &WaterBob::offset);
}
SB_REGISTER_COMPONENT(WaterBob)

void WaterBob::created() {
  initialPosition = transform().position();
  offset = 1.f - 2.f * engine().random().value();
}

void WaterBob::tick() {
  // With time 1, offset 0.5 and period 2 the phase is 3, so height 0.1 puts the object about 0.014
  // below rest.
  const double phase = (engine().time().time + static_cast<double>(offset)) * static_cast<double>(period);
  const float lift = static_cast<float>(std::sin(phase)) * height;
  transform().setPosition(initialPosition - engine::Vec3{0, 1, 0} * lift);
}
