#include "app/worker_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "app/forked_child.h"

namespace app {
namespace {

struct Running {
  std::size_t job;
  int fd;  // read end of the child's result pipe
  std::string text;
};

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Reads what is there; false once the child has closed its end.
bool readSome(Running& r) {
  char buf[4096];
  const ssize_t n = ::read(r.fd, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  r.text.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::vector<std::optional<std::string>> runInWorkers(std::size_t jobs, int workers,
                                                     const std::function<std::string(std::size_t)>& job) {
  std::vector<std::optional<std::string>> results(jobs);
  const std::size_t most = workers < 1 ? 1 : static_cast<std::size_t>(workers);
  std::map<pid_t, Running> running;
  std::size_t next = 0;
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  while (next < jobs || !running.empty()) {
    while (next < jobs && running.size() < most) {
      const ForkedChild child = forkWithPipe([&](int fd) { writeAll(fd, job(next)); });
      if (child.pid < 0) break;
      running[child.pid] = {next, child.readFd, {}};
      ++next;
    }
    if (running.empty()) break;  // no pipe or no process to be had: give up on the rest
    // Whichever child has written or finished; its pipe is drained before
    // it is reaped, so a long result never blocks it.
    std::vector<pollfd> fds;
    std::vector<pid_t> pids;
    for (const auto& [pid, r] : running) {
      fds.push_back({r.fd, POLLIN, 0});
      pids.push_back(pid);
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Running& r = running[pids[i]];
      if (readSome(r)) continue;
      ::close(r.fd);
      const int status = waitForChild(pids[i]);
      if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !r.text.empty())
        results[r.job] = std::move(r.text);
      running.erase(pids[i]);
    }
  }
  return results;
}

}  // namespace app
