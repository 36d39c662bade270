#pragma once
// A forked child that reports to its parent through a pipe: the worker pool's
// jobs, and the tests that kill a writer midway. The child starts from the
// parent's state at the fork, runs its work and exits without unwinding, so
// nothing of the parent's (open stores, static destructors) runs twice.
#include <sys/types.h>

#include <functional>

namespace app {

struct ForkedChild {
  pid_t pid = -1;   // -1: no pipe or no process could be had
  int readFd = -1;  // the parent's end of the child's pipe; the caller closes it
};

// Runs `work(writeFd)` in a forked child, which then exits with status 0.
ForkedChild forkWithPipe(const std::function<void(int writeFd)>& work);

// Waits for the child to end, through interruptions; its wait status, or -1.
int waitForChild(pid_t pid);

}  // namespace app
