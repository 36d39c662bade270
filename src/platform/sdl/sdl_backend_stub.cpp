#include <cstdlib>

#include "platform/sdl/sdl_backend.h"

// Placeholder until the window backend lands: reports that no window exists.
namespace platform {

bool displayAvailable() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions&, std::string& error) {
  error = "this build has no window backend yet";
  return nullptr;
}

}  // namespace platform
