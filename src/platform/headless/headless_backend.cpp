#include "platform/headless/headless_backend.h"

namespace platform {

void HeadlessBackend::setPointerHeld(bool held) {
  if (held && !held_) pressedPending_ = true;
  if (!held && held_) releasedPending_ = true;
  held_ = held;
}

engine::InputSample HeadlessBackend::sampleInput() {
  engine::InputSample s;
  s.pointerHeld = held_;
  s.pressedDuringFrame = pressedPending_;
  s.releasedDuringFrame = releasedPending_;
  s.backPressed = backPending_;
  s.pointerPosition = position_;
  s.pointerInside = inside_;
  pressedPending_ = releasedPending_ = backPending_ = false;
  return s;
}

}  // namespace platform
