/*
 * Turns the command line into options, loads the replay they name, if any, and runs the app with
 * them.
 */
#include <cstdio>

#include "app/options.h"
#include "app/replay.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = app::parseOptions(argc, argv, options)) return *status;
  if (!options.replay.empty())
    if (const std::string problem = app::loadReplay(options); !problem.empty()) {
      std::fprintf(stderr, "smashbelt: %s\n", problem.c_str());
      return 2;
    }
  return app::run(options);
}
