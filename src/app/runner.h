#pragma once
// Sets up the engine for a run (store, content, overrides, backend) and runs
// the requested mode: driver, fixed frame count, window, or headless demo.
#include <string>

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Loads the content folder and applies the overrides: an empty string, or
// the one message that names what is wrong.
std::string loadContent(engine::Engine& engine, const Options& options);

int run(const Options& options);

}  // namespace app
