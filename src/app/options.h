#pragma once
// Command-line options of the smashbelt binary.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/balance_options.h"

namespace app {

struct Recording;

struct Options {
  bool headless = false;
  bool driver = false;
  unsigned long long seed = 1;
  float frameSeconds = 1.f / 60.f;  // fixed frame time of headless runs
  std::string prefsFile;            // empty: the user's data directory
  std::string contentDir;           // empty: found next to the binary or the source tree
  std::optional<long> frames;       // run this many frames, then exit 0
  std::vector<std::string> overrides;  // "PATH/Component.field=JSON"
  bool autoplay = false;
  std::optional<int> levels;        // autoplay: stop after this many attempts
  bool stats = false;
  std::string screenshot;           // with --frames: PNG of the last frame
  bool window = false;              // with --driver: draw in a window (screenshots) instead of headless
  BalanceOptions balance;

  // The monkey soak, record and replay (docs/replay.md).
  bool monkey = false;
  long events = 1000;                          // --monkey: random inputs to play
  std::string record;                          // write the run's input here
  std::string replay;                          // play this recording back
  std::shared_ptr<const Recording> replaying;  // read from `replay` before the run

  // A recorded run's course (docs/replay.md): one hash over the state at each second of game time.
  bool stateHash = false;
  std::string stateLines;  // also write each second's state line here

  // Terminal output: the game's debug lines go to stderr too, not only to the log.
  bool verbose = false;
};

// Parses argv; on a bad command line prints the problem and returns the exit status to use.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
