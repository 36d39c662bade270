/*
 * Takes one set of options through a whole run and returns the run's exit status. A balance run
 * branches off at once; otherwise the engine is seeded, given its prefs, its content and a
 * backend, and scene 0 is loaded before control passes to the driver or to the frame loop. Content
 * loading travels through a future whose result is an error text, and the run goes on only if that
 * text is empty. RunHooks accompanies the loop: it supplies the default frame limit, may end the
 * loop early and gives the exit status.
 */
#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>

#include "app/balance.h"
#include "app/driver.h"
#include "app/run_hooks.h"
#include "app/window_loader.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/render_setup.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// An explicit option wins over the environment variable, and both are returned unchecked, so a
// wrong path is left for loadDirectory to deal with. Otherwise the search climbs from the binary's
// folder: /a/b/bin/game tries /a/b/bin/content, /a/b/content and /a/content, but not /content.
fs::path findContent(const Options& o) {
  if (!o.contentDir.empty()) return o.contentDir;
  if (const char* env = std::getenv("SMASHBELT_CONTENT")) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::exists(dir / "content" / "build.json")) return dir / "content";
  return fs::path(SMASHBELT_SOURCE_DIR) / "content";
}

int contentError(const std::string& message) {
  // One readable message, however large the input that caused it.
  std::fprintf(stderr, "smashbelt: %s\n", engine::clipped(message, 2000).c_str());
  return 2;
}

}  // namespace

// Everything the run needs from the content folder and the overrides; an
// empty string, or the one message that names what is wrong.
std::string loadContent(engine::Engine& engine, const Options& o) {
  std::string error;
  if (!engine.content().loadDirectory(findContent(o), engine.assets(), error)) return error;
  // Overrides go in before the templates are built and validated, so the checks come after the
  // last change to the values.
  for (const std::string& assignment : o.overrides)
    if (!engine.content().applyOverride(assignment, engine.world(), error)) return error;
  if (!engine.content().buildTemplates(engine.world(), error)) return error;
  if (!engine.content().validateAll(engine.world(), error)) return error;
  if (engine.content().buildList().empty()) return "build.json lists no scenes";
  return {};
}

int run(const Options& o) {
  if (o.balance.run) return runBalance(o);
  engine::Engine engine;
  engine.random().seed(o.seed);
  engine.log().setVerbose(o.verbose);

  const fs::path prefsFile = o.prefsFile.empty() ? engine::Prefs::defaultFile() : fs::path(o.prefsFile);
  engine.setPrefs(engine::Prefs::open(prefsFile, [&](const std::string& line) { engine.log().write(line); }));

  // The content loads beside the window's start: each takes tens of
  // milliseconds and neither needs the other. Loading touches only the
  // engine's content, assets and world, which nothing else uses meanwhile.
  const bool wantWindow = !o.headless && displayAvailable();
  if (wantWindow) {
    platform::limitSoftwareRasterThreads();
    platform::skipSessionBusAutolaunch();
    platform::skipComposeTable();
  }
  // A deferred load runs on this thread inside loading.get(), so without a window no thread is
  // started for it.
  std::future<std::string> loading = std::async(wantWindow ? std::launch::async : std::launch::deferred,
                                                [&engine, &o] { return loadContent(engine, o); });
  std::unique_ptr<engine::Backend> window;
  std::string error;
  if (wantWindow) {
    window = openWindow(platform::WindowOptions{}, error);
    if (!window) std::fprintf(stderr, "smashbelt: no window (%s); running headless\n", error.c_str());
  }
  if (const std::string problem = loading.get(); !problem.empty()) return contentError(problem);
  const bool windowed = window != nullptr;
  if (windowed)
    engine.setBackend(std::move(window));
  else
    engine.setBackend(std::make_unique<platform::HeadlessBackend>(o.frameSeconds));

  RunHooks hooks(engine, o);
  if (!engine.loadSceneNow(0)) return contentError("build index 0 could not be loaded");

  if (o.driver) return runDriver(engine, o.frameSeconds, std::cin, std::cout);

  const auto wallStart = std::chrono::steady_clock::now();
  long frame = 0;
  // A negative limit means no limit, while an explicit 0 runs no frame at all.
  const long limit = o.frames ? *o.frames : hooks.defaultFrameLimit(windowed);
  while (!engine.quitRequested() && (limit < 0 || frame < limit) && !hooks.finished()) {
    engine.runFrame(windowed ? -1.f : o.frameSeconds);
    hooks.afterFrame();
    ++frame;
  }
  // Taken before the screenshot, so writing the image does not count as run time.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!o.screenshot.empty() && !engine.backend().screenshot(o.screenshot, error))
    std::fprintf(stderr, "smashbelt: screenshot failed: %s\n", error.c_str());
  return hooks.atExit(frame, wall);
}

}  // namespace app
