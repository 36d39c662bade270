#pragma once
// The desktop window backend (SDL2). Only src/app and this folder include it;
// the engine sees it as an engine::Backend.
#include <memory>
#include <string>

#include "engine/backend.h"

namespace platform {

struct WindowOptions {
  int width = 540;   // logical size, portrait 9:16
  int height = 960;
  bool vsync = true;
  bool hidden = false;  // render offscreen-like (tests, screenshots) without showing a window
};

// True when a display can be opened (DISPLAY / WAYLAND_DISPLAY or an SDL video driver works).
bool displayAvailable();
// Null with `error` set when no window can be opened.
std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error);

}  // namespace platform
