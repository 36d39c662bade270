#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/window_backend.h"

namespace platform {

bool displayAvailable() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  // An explicit SDL video driver (offscreen, kmsdrm...) needs no display server.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver && std::strcmp(driver, "dummy") != 0;
}

std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error) {
  auto backend = std::make_unique<WindowBackend>(options, error);
  if (!backend->ok()) return nullptr;
  return backend;
}

}  // namespace platform
