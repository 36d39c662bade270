/*
 * Exposes the window factory to a run-time symbol lookup.
 */
#include "platform/sdl/window_module.h"

// C linkage leaves the name unmangled, so it matches `kOpenWindowSymbol`.
extern "C" __attribute__((visibility("default"))) bool smashbelt_open_window(const platform::WindowOptions& options,
                                                                             std::unique_ptr<engine::Backend>& backend,
                                                                             std::string& error) {
  // A backend already held here is released even when opening fails.
  backend = platform::createWindowBackend(options, error);
  return backend != nullptr;
}
