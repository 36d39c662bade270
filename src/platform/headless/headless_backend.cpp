#include "platform/headless/headless_backend.h"

namespace platform {

void HeadlessBackend::setPointerHeld(bool held) { pointer_.setHeld(held); }

engine::InputSample HeadlessBackend::sampleInput() { return pointer_.take(); }

}  // namespace platform
