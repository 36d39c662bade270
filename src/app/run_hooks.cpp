#include "app/run_hooks.h"

#include <cstdio>

#include "engine/engine.h"

namespace app {

RunHooks::RunHooks(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {}
RunHooks::~RunHooks() = default;

long RunHooks::defaultFrameLimit(bool windowed) const {
  if (windowed) return -1;
  // The headless demo: a minute of play at the fixed frame time.
  return static_cast<long>(60.f / options_.frameSeconds);
}

void RunHooks::afterFrame() {}

bool RunHooks::finished() const { return false; }

void RunHooks::atExit(long frames, double wallSeconds) {
  if (!options_.stats && options_.frames) return;
  const engine::Scene* scene = engine_.activeScene();
  std::fprintf(stderr, "smashbelt: %ld frames, %.1f s of game time, scene \"%s\", %.3f s wall\n", frames,
               engine_.time().time, scene ? scene->name.c_str() : "-", wallSeconds);
}

}  // namespace app
