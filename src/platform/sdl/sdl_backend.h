#pragma once
// The desktop window backend (SDL2). The binary reaches it through the
// window module (window_module.h); tests and benchmarks link it directly.
// The engine sees it as an engine::Backend.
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

// Null with `error` set when no window can be opened.
std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error);

}  // namespace platform
