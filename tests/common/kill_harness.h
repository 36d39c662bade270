#pragma once
// Kills a writer at a random moment, as a crash or a power cut would: the
// work runs in a forked child that reports each finished step on a pipe.
// The kill itself is the one the spawned binary gets (common/child_process.h).
#include <functional>
#include <vector>

namespace testing_support {

struct KillOutcome {
  std::vector<int> acks;     // what the child reported, in the order it came
  bool killed = false;       // the child died of the SIGKILL (not by itself)
  int status = 0;            // its wait status
};

// Runs `work(ackFd)` in a child, which writes one int to `ackFd` per step it
// has finished; waits for `acksBeforeDelay` of them (or for the child to
// end), lets `delayMicros` pass, kills the child with SIGKILL and reads the
// reports still in the pipe.
KillOutcome killMidway(const std::function<void(int ackFd)>& work, int acksBeforeDelay, int delayMicros);

}  // namespace testing_support
