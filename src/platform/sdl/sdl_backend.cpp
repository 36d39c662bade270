/*
 * Builds a WindowBackend, which receives the error string, and hands it over only if it reports
 * ok.
 */
#include "platform/sdl/sdl_backend.h"


#include "platform/sdl/window_backend.h"

namespace platform {

std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error) {
  auto backend = std::make_unique<WindowBackend>(options, error);
  if (!backend->ok()) return nullptr;
  return backend;
}

}  // namespace platform
