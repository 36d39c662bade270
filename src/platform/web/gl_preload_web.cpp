// The browser draws through WebGL: there is no desktop GL driver to load ahead.
#include "platform/sdl/gl_preload.h"

namespace platform {

GlPreload::GlPreload() = default;
GlPreload::~GlPreload() = default;
bool GlPreload::wanted(const char*, const char*, bool) { return false; }

}  // namespace platform
