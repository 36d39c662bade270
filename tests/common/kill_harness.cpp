#include "common/kill_harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

KillOutcome killMidway(const std::function<void(int ackFd)>& work, int acksBeforeDelay, int delayMicros) {
  KillOutcome outcome;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return outcome;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return outcome;
  }
  if (child == 0) {
    close(pipeFds[0]);
    work(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  const auto readAck = [&] {
    int step = -1;
    // A write this small to a pipe never tears, so a short read means the child is gone.
    if (read(pipeFds[0], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) return false;
    outcome.acks.push_back(step);
    return true;
  };
  while (static_cast<int>(outcome.acks.size()) < acksBeforeDelay && readAck()) {
  }
  std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));  // the random moment of the kill
  kill(child, SIGKILL);
  waitpid(child, &outcome.status, 0);
  while (readAck()) {
  }
  close(pipeFds[0]);
  outcome.killed = WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL;
  return outcome;
}

}  // namespace testing_support
