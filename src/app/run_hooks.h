#pragma once
// What a run does around the frame loop besides stepping: the autoplay bot,
// statistics and the headless demo's summary. Subsystems extend it.
#include <memory>

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

class RunHooks {
 public:
  RunHooks(engine::Engine& engine, const Options& options);
  ~RunHooks();
  // -1: run until the window closes or the game quits.
  long defaultFrameLimit(bool windowed) const;
  void afterFrame();
  bool finished() const;
  void atExit(long frames, double wallSeconds);

 private:
  struct State;
  engine::Engine& engine_;
  const Options& options_;
  std::unique_ptr<State> state_;  // only for --stats and --autoplay
};

}  // namespace app
