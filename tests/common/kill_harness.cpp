#include "common/kill_harness.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/forked_child.h"
#include "common/child_process.h"

namespace testing_support {

KillOutcome killMidway(const std::function<void(int ackFd)>& work, int acksBeforeDelay, int delayMicros) {
  KillOutcome outcome;
  const app::ForkedChild child = app::forkWithPipe(work);
  if (child.pid < 0) return outcome;
  const auto readAck = [&] {
    int step = -1;
    // A write this small to a pipe never tears, so a short read means the child is gone.
    if (read(child.readFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) return false;
    outcome.acks.push_back(step);
    return true;
  };
  while (static_cast<int>(outcome.acks.size()) < acksBeforeDelay && readAck()) {
  }
  std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));  // the random moment of the kill
  outcome.status = killNow(child.pid);
  while (readAck()) {
  }
  close(child.readFd);
  outcome.killed = diedOfKill(outcome.status);
  return outcome;
}

}  // namespace testing_support
