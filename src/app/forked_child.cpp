/*
 * Starts a child process joined to its parent by a pipe, and collects a child's wait status.
 */
#include "app/forked_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace app {

ForkedChild forkWithPipe(const std::function<void(int writeFd)>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    work(fds[1]);
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

int waitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // This is the raw status, to be read with WIFEXITED and its kin.
  return status;
}

}  // namespace app
