#pragma once
// The entry point of the window module: the binary loads the module at run
// time and finds this one function by name.
#include <memory>
#include <string>

#include "engine/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

inline constexpr const char* kWindowModuleFile = "smashbelt_window.so";
inline constexpr const char* kOpenWindowSymbol = "smashbelt_open_window";

// Opens the window into `backend`; false with `error` set when it cannot.
using OpenWindowFn = bool(const WindowOptions& options, std::unique_ptr<engine::Backend>& backend, std::string& error);

}  // namespace platform

extern "C" platform::OpenWindowFn smashbelt_open_window;
