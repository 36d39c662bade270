// The browser build's entry point: the same engine, content and window
// backend as the desktop, driven by the browser's frame callback on the
// page's one thread. The page reaches the game through the functions
// exported at the bottom (web/shell.html wraps them as `smashbelt.*`).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/object_paths.h"
#include "app/options.h"
#include "app/run_hooks.h"
#include "app/runner.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "engine/ui.h"
#include "platform/sdl/page_calls.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/page_store.h"

namespace {

// Main-thread time spent in the frame callback, and the callbacks' spacing.
struct FrameTimes {
  long frames = 0;
  double workMs = 0, slowestMs = 0;
  double firstStartMs = 0, lastStartMs = 0;
  void add(double startMs, double spentMs) {
    if (frames == 0) firstStartMs = startMs;
    lastStartMs = startMs;
    ++frames;
    workMs += spentMs;
    slowestMs = std::max(slowestMs, spentMs);
  }
  std::string json() const {
    const double span = lastStartMs - firstStartMs;
    const double fps = frames > 1 && span > 0 ? static_cast<double>(frames - 1) * 1000.0 / span : 0;
    char out[200];
    std::snprintf(out, sizeof out, R"({"frames":%ld,"fps":%.1f,"mainThreadMsPerFrame":%.3f,"slowestMs":%.3f})", frames,
                  fps, frames ? workMs / static_cast<double>(frames) : 0.0, slowestMs);
    return out;
  }
};

// The game of this page: one per page, alive until the page goes.
struct PageGame {
  app::Options options;
  engine::Engine engine;
  std::unique_ptr<app::RunHooks> hooks;
  std::unique_ptr<app::DriverSession> driver;
  std::string reply;  // the last answer handed to the page, kept until the next call
  FrameTimes times;
  bool firstFrameDrawn = false;
  bool driven = false;
};

std::unique_ptr<PageGame>& page() {
  static std::unique_ptr<PageGame> game;
  return game;
}

// clang-format off
EM_JS(void, js_first_frame, (), {
  if (Module.smashbeltFirstFrame) Module.smashbeltFirstFrame(performance.now());
});
// clang-format on

void frame() {
  PageGame& g = *page();
  const double start = platform::web::nowMs();
  g.engine.runFrame(-1);
  g.hooks->afterFrame();
  g.times.add(start, platform::web::nowMs() - start);
  if (!g.firstFrameDrawn) {
    g.firstFrameDrawn = true;
    js_first_frame();
  }
  if (g.engine.quitRequested()) {
    emscripten_cancel_main_loop();
    platform::web::showNotice("The game has ended. Reload the page to play again.");
  }
}

int fail(const std::string& line) {
  platform::web::showNotice(line);
  std::fprintf(stderr, "smashbelt: %s\n", line.c_str());
  return 2;
}

}  // namespace

int main() {
  page() = std::make_unique<PageGame>();
  PageGame& g = *page();
  g.options.contentDir = "/content";
  g.engine.random().seed(g.options.seed);

  if (platform::web::persistentStorage()) {
    platform::web::syncAfterEveryCommit();
    g.engine.setPrefs(
        engine::Prefs::open(platform::web::storeFile(), [&g](const std::string& line) { g.engine.log().write(line); }));
  } else {
    g.engine.setPrefs(engine::Prefs::inMemory());
    platform::web::showNotice("Progress will not be kept: this browser gives the page no storage.");
  }

  std::string error;
  std::unique_ptr<engine::Backend> window = platform::createWindowBackend(platform::WindowOptions{}, error);
  if (!window) return fail("The game cannot draw in this browser: " + error);
  if (const std::string problem = app::loadContent(g.engine, g.options); !problem.empty()) return fail(problem);
  g.engine.setBackend(std::move(window));
  g.hooks = std::make_unique<app::RunHooks>(g.engine, g.options);
  if (!g.engine.loadSceneNow(0)) return fail("build index 0 could not be loaded");
  g.driver = std::make_unique<app::DriverSession>(g.engine, g.options.frameSeconds);

  // 0: the browser's own frame rate. main returns; the page keeps running.
  emscripten_set_main_loop(&frame, 0, 0);
  return 0;
}

// One driver request (a JSON line) in, its reply out: the same protocol the
// desktop driver speaks on stdin and stdout.
extern "C" EMSCRIPTEN_KEEPALIVE const char* smashbelt_request(const char* line) {
  PageGame* g = page().get();
  if (!g || !g->driver) return R"({"ok":false,"error":"the game has not started"})";
  if (!g->driven) {
    // A page nobody drives keeps neither list, so a long session stays small.
    g->driven = true;
    g->engine.recorder().setKeeping(true);
    g->engine.log().setKeeping(true);
  }
  g->reply = g->driver->handleLine(line ? line : "").dump(-1, ' ', false, app::Json::error_handler_t::replace);
  return g->reply.c_str();
}

// The frame times since the last reset (reset != 0 starts them again).
extern "C" EMSCRIPTEN_KEEPALIVE const char* smashbelt_frame_times(int reset) {
  PageGame* g = page().get();
  if (!g) return "{}";
  g->reply = g->times.json();
  if (reset) g->times = {};
  return g->reply.c_str();
}

// Where an interface element is: {"ok":true,"rect":[x, y, width, height]} in
// interface units (bottom-left origin), for a driver selector such as
// {"name":"Start"}. Lets tests touch the screen where a person would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* smashbelt_rect(const char* selector) {
  PageGame* g = page().get();
  if (!g) return R"({"ok":false,"error":"the game has not started"})";
  const app::Json request = app::Json::parse(selector ? selector : "", nullptr, false);
  std::string error;
  bool given = false;
  const engine::SceneObject* object =
      request.is_object() ? app::select(g->engine.world(), request, error, given) : nullptr;
  const engine::RectTransform* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
  app::Json reply;
  if (!rect) {
    reply = app::DriverSession::fail(object          ? "the object has no RectTransform"
                                     : error.empty() ? "bad selector"
                                                     : error);
  } else {
    const engine::RectTransform::Rect r = rect->canvasRect();
    // The page maps canvas units to its pixels; a tall phone's canvas is taller than 960.
    float canvasHeight = engine::Canvas::kReferenceHeight;
    for (const engine::Transform* t = &object->transform(); t; t = t->parent())
      if (const auto* canvas = t->object().getComponent<engine::Canvas>()) {
        canvasHeight = canvas->height;
        break;
      }
    reply = app::DriverSession::ok({{"rect", {r.x, r.y, r.width, r.height}}, {"canvasHeight", canvasHeight}});
  }
  g->reply = reply.dump();
  return g->reply.c_str();
}
