/*
 * Divides the frames counted so far by the elapsed time on each tick, so 300 frames in 7 seconds
 * store 42.
 */
#include "gameplay/FPSDisplay.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void FPSDisplay::describe(engine::TypeBuilder<FPSDisplay>& t) {
  t.field("avgFrameRate", &FPSDisplay::avgFrameRate).field("display_Text", &FPSDisplay::display_Text);
}
SB_REGISTER_COMPONENT(FPSDisplay)

void FPSDisplay::tick() {
  const engine::Time& time = engine().time();
  // Guards the division below against a zero time.
  if (time.time <= 0) return;
  avgFrameRate = static_cast<int>(static_cast<double>(time.frameCount) / time.time);
}
