#include "platform/sdl/page_calls.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace platform::web {
namespace {

// "noopener": the opened page gets no handle back to the game's page.
// clang-format off
EM_JS(void, js_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
// clang-format on

// clang-format off
EM_JS(void, js_vibrate, (int ms), {
  if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(ms);
});
// clang-format on

}  // namespace

void openInNewTab(const std::string& url) { js_open_tab(url.c_str()); }

void vibrate(float seconds) {
  if (seconds <= 0) return;
  js_vibrate(static_cast<int>(std::lround(std::min(seconds, 5.f) * 1000.f)));
}

double nowMs() { return emscripten_get_now(); }

}  // namespace platform::web
