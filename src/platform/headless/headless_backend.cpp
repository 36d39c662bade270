/*
 * Feeds scripted pointer and back input to the engine: each script call tells the listener, if one
 * is set, before updating the tracker that sampleInput() reads.
 */
#include "platform/headless/headless_backend.h"

namespace platform {

void HeadlessBackend::setPointerHeld(bool held) { pointer_.setHeld(held); }

void HeadlessBackend::scriptPointer(bool held) {
  if (listener_) listener_->pointerScripted(held);
  setPointerHeld(held);
}

void HeadlessBackend::scriptPointerPosition(const engine::Vec2& p) {
  if (listener_) listener_->positionScripted(p);
  setPointerPosition(p);
}

void HeadlessBackend::scriptBack() {
  if (listener_) listener_->backScripted();
  pressBack();
}

engine::InputSample HeadlessBackend::sampleInput() { return pointer_.take(); }

}  // namespace platform
