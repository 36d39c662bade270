#pragma once
// The window backend is a module of its own (smashbelt_window.so, next to
// the binary): a headless run, the driver and the bots never map SDL and the
// many libraries behind it, which keeps their start-up short and their
// resident memory small. The module comes only from the binary's own folder.
#include <memory>
#include <string>

#include "engine/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace app {

// True when a display can be opened (DISPLAY / WAYLAND_DISPLAY or an SDL video driver is named).
bool displayAvailable();

// Loads the module and opens its window; null with `error` set when either fails.
std::unique_ptr<engine::Backend> openWindow(const platform::WindowOptions& options, std::string& error);

}  // namespace app
