#pragma once
// Game time and the frame order.
//
// Every frame (Engine::runFrame) runs these steps, in this order:
//   1. input is sampled (pointer held / released this frame, back key), then
//      the interface events run (engine/ui_events.h: button clicks, toggles,
//      sliders, pointer enter / exit / click);
//   2. scene loads requested during the previous frame take effect: the old
//      scene is destroyed with all its delayed calls and routines, survivors
//      are kept, the new scene's objects are created and enabled;
//   3. `started` runs for components that became active and enabled;
//   4. physics: while the accumulator holds a fixed step (0.02 s of game time):
//      `physicsTick` on every component, the physics step, then the trigger
//      and collision callbacks;
//   5. `tick` on every active, enabled, started component in creation order;
//   6. due delayed calls, then due routines, then tweens, each in start order;
//   7. objects destroyed during the frame are removed, then the backend
//      renders, then the frame ends (the "this frame" input flags clear).
//
// Game time advances at the start of the frame by the frame time scaled by
// `timeScale`; headless runs use a fixed frame time so a seeded run is exact.
#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;

  float deltaTime = 0;          // scaled frame time of the current frame
  float unscaledDeltaTime = 0;  // real frame time of the current frame
  float timeScale = 1;          // 0 pauses game time (delays, routines, tweens, physics)
  double time = 0;              // game seconds since start
  double unscaledTime = 0;      // unscaled seconds since start
  double realtimeSinceStartup = 0;
  std::int64_t frameCount = 0;  // 1 during the first frame
  double fixedAccumulator = 0;
  float fixedDeltaTime = kFixedDeltaTime;
};

}  // namespace engine
