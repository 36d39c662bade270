#pragma once
// What a run does around the frame loop besides stepping: the autoplay bot,
// statistics, the headless demo's summary, the monkey, record and replay.
// Subsystems extend it.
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
  // The run's exit status: non-zero when a replay or the monkey found a fault.
  int atExit(long frames, double wallSeconds);

 private:
  void afterFrameWatched();
  int finishReplaying();
  struct State;
  engine::Engine& engine_;
  const Options& options_;
  std::unique_ptr<State> state_;  // only for --stats and --autoplay
  struct Replaying;
  std::unique_ptr<Replaying> replay_;  // only for --monkey, --record and --replay
};

}  // namespace app
