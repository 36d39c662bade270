#include "platform/sdl/gl_preload.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Where Mesa looks for its drivers: the first folder of LIBGL_DRIVERS_PATH,
// else "dri" beside its GLX library.
std::string driverFolder(const std::string& driversPath, void* glxMesa) {
  if (!driversPath.empty()) return driversPath.substr(0, driversPath.find(':'));
  link_map* map = nullptr;
  if (!glxMesa || dlinfo(glxMesa, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  const std::string self = map->l_name;
  const auto slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash) + "/dri";
}

}  // namespace

bool GlPreload::wanted(const char* videoDriver, const char* renderDriver, bool display) {
  if (!display) return false;
  if (videoDriver && *videoDriver && std::strcmp(videoDriver, "x11") != 0 && std::strcmp(videoDriver, "wayland") != 0)
    return false;
  return !renderDriver || !*renderDriver || std::strncmp(renderDriver, "opengl", 6) == 0;
}

GlPreload::GlPreload() {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!wanted(std::getenv("SDL_VIDEODRIVER"), std::getenv("SDL_RENDER_DRIVER"), display)) return;
  // The environment is read here, before the thread starts.
  const char* driversPath = std::getenv("LIBGL_DRIVERS_PATH");
  worker_ = std::thread([this, driversEnv = std::string(driversPath ? driversPath : "")] {
    // The same flags SDL uses, so its own loads find these objects.
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0"})
      if (void* h = dlopen(lib, RTLD_NOW | RTLD_LOCAL)) handles_.push_back(h);
    if (handles_.size() < 2) return;
    // Debian's Mesa drivers are one file under many names; the software one
    // is always there.
    const std::string folder = driverFolder(driversEnv, handles_.back());
    const std::string driver = folder + "/swrast_dri.so";
    if (!folder.empty() && access(driver.c_str(), R_OK) == 0)
      if (void* h = dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL)) handles_.push_back(h);
  });
}

GlPreload::~GlPreload() {
  if (worker_.joinable()) worker_.join();
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
}

}  // namespace platform
