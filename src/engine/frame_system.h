#pragma once
// A subsystem the frame loop advances at fixed points (physics in step 4,
// tweens at the end of step 6). Registered on the Engine in the order they run.
namespace engine {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Step 4, once per fixed step, after every component's physicsTick.
  virtual void fixedStep(float /*dtSeconds*/) {}
  // Step 6, after the delayed calls and routines; dt is the scaled frame time.
  virtual void lateStep(float /*dtSeconds*/) {}
};

}  // namespace engine
