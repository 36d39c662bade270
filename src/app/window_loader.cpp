#include "app/window_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sdl/window_module.h"

namespace app {

bool displayAvailable() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  // An explicit SDL video driver (offscreen, kmsdrm...) needs no display server.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver && std::strcmp(driver, "dummy") != 0;
}

std::unique_ptr<engine::Backend> openWindow(const platform::WindowOptions& options, std::string& error) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "the binary's folder is unknown: " + ec.message();
    return nullptr;
  }
  const std::filesystem::path module = exe.parent_path() / platform::kWindowModuleFile;
  // The module stays loaded for the rest of the process: the backend's code
  // lives in it, and so do destructors that run at exit.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : ("cannot load " + module.string());
    return nullptr;
  }
  auto* open = reinterpret_cast<platform::OpenWindowFn*>(dlsym(handle, platform::kOpenWindowSymbol));
  if (!open) {
    error = module.string() + " has no " + platform::kOpenWindowSymbol;
    return nullptr;
  }
  std::unique_ptr<engine::Backend> backend;
  if (!open(options, backend, error)) return nullptr;
  return backend;
}

}  // namespace app
