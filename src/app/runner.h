#pragma once
// Sets up the engine for a run (store, content, overrides, backend) and runs
// the requested mode: driver, fixed frame count, window, or headless demo.
#include "app/options.h"

namespace app {

int run(const Options& options);

}  // namespace app
