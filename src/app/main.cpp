#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = app::parseOptions(argc, argv, options)) return *status;
  return app::run(options);
}
