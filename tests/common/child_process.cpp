/*
 * Spawns a program with its three streams set up as file actions, then holds its pid and our pipe
 * ends until wait or kill has collected it. Both set the pid back to -1 and close the streams, so
 * the destructor's own wait after either of them does nothing more. A failed start leaves the
 * object in that same state: no pid, no streams, and exchange returns nothing. Wait statuses are
 * passed out raw and read with exitCode and diedOfKill, -1 standing for none.
 */
#include "common/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/forked_child.h"

extern char** environ;

namespace testing_support {
namespace {

// The result points into `strings`, which must stay alive and unchanged until the spawn. The
// closing null is how the spawn call finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Connects the child's stream `fd` as `stream` says; a pipe's far end is kept
// in `childEnd` (closed by the caller after the spawn), ours in `ourEnd`.
bool connect(posix_spawn_file_actions_t& actions, int fd, const Stream& stream, int& childEnd, int& ourEnd) {
  const bool input = fd == 0;
  switch (stream.kind) {
    case Stream::Kind::Null:
      return posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", input ? O_RDONLY : O_WRONLY, 0) == 0;
    case Stream::Kind::File:
      return posix_spawn_file_actions_addopen(&actions, fd, stream.path.c_str(),
                                              input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0;
    case Stream::Kind::Pipe: {
      int ends[2];
      // Both ends are close-on-exec; the copy that dup2 makes on `fd` is not, so that copy is what
      // the program keeps.
      if (::pipe2(ends, O_CLOEXEC) != 0) return false;
      // A pipe is read at ends[0] and written at ends[1]: for stdin the child gets the reading
      // end, for stdout the writing one.
      childEnd = input ? ends[0] : ends[1];
      ourEnd = input ? ends[1] : ends[0];
      return posix_spawn_file_actions_adddup2(&actions, childEnd, fd) == 0;
    }
  }
  return false;
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
  if (launch.args.empty()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // -1 marks an end that was never opened, which the cleanup below skips.
  int childIn = -1, ourIn = -1, childOut = -1, ourOut = -1, unusedChild = -1, unusedOurs = -1;
  const bool connected = connect(actions, 0, launch.in, childIn, ourIn) &&
                         connect(actions, 1, launch.out, childOut, ourOut) && launch.err.kind != Stream::Kind::Pipe &&
                         connect(actions, 2, launch.err, unusedChild, unusedOurs);
  // Copied because argv and envp need writable char pointers and `launch` is const.
  std::vector<std::string> args = launch.args, environment = launch.environment;
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(environment);
  if (connected &&
      posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environment.empty() ? environ : envp.data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the child's writing end must go, or reading its stdout would never reach the end
  // of the file after it exits.
  for (const int fd : {childIn, childOut, unusedChild, unusedOurs})
    if (fd >= 0) ::close(fd);
  if (ourIn >= 0) in_ = ::fdopen(ourIn, "w");
  if (ourOut >= 0) out_ = ::fdopen(ourOut, "r");
  if (pid_ < 0) closeOurEnds();
}

ChildProcess::~ChildProcess() { wait(); }

std::optional<std::string> ChildProcess::exchange(const std::string& line) {
  if (!in_ || !out_) return std::nullopt;
  std::fputs((line + "\n").c_str(), in_);
  // A pipe stream is buffered: without the flush the child would wait for the line while we wait
  // for its reply.
  std::fflush(in_);
  std::string reply;
  int ch = 0;
  while ((ch = std::fgetc(out_)) != EOF && ch != '\n') reply.push_back(static_cast<char>(ch));
  // A last line cut off without a newline still counts as a reply, and a bare newline gives an
  // empty string, not nothing.
  if (ch == EOF && reply.empty()) return std::nullopt;
  return reply;
}

void ChildProcess::closeOurEnds() {
  if (in_) std::fclose(in_), in_ = nullptr;
  if (out_) std::fclose(out_), out_ = nullptr;
}

int ChildProcess::wait() {
  // Its input ends first: a driver ends when it reads the end of its input.
  if (in_) std::fclose(in_), in_ = nullptr;
  int status = -1;
  if (pid_ > 0) status = app::waitForChild(pid_);
  pid_ = -1;
  closeOurEnds();
  return status;
}

int ChildProcess::kill() {
  int status = -1;
  if (pid_ > 0) status = killNow(pid_);
  pid_ = -1;
  closeOurEnds();
  return status;
}

// The sign is tested first, as -1 is no wait status. On Linux exit(3) arrives as 768 and gives 3;
// a death by signal gives -1.
int exitCode(int waitStatus) { return waitStatus >= 0 && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

int killNow(pid_t pid) {
  ::kill(pid, SIGKILL);
  // Waiting also reaps the child, so it does not linger as a zombie.
  return app::waitForChild(pid);
}

bool diedOfKill(int waitStatus) {
  return waitStatus >= 0 && WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL;
}

}  // namespace testing_support
