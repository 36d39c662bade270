#pragma once
// Starts a program for a test (the game's binary, or xvfb-run around it)
// with each of its three streams a pipe of ours, a file or /dev/null, and
// talks to it in lines. Every end of ours is close-on-exec, so a child never
// holds its own stdin open and always sees the end of its input.
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Stream {
  enum class Kind { Null, Pipe, File };
  Kind kind = Kind::Null;
  std::filesystem::path path;  // read for stdin, made anew for the outputs
  static Stream null() { return {}; }
  static Stream pipe() { return {Kind::Pipe, {}}; }
  static Stream file(std::filesystem::path p) { return {Kind::File, std::move(p)}; }
};

struct Launch {
  // args[0] is the program: found on PATH unless it names a folder.
  std::vector<std::string> args;
  // "NAME=value" each; empty: this process's environment.
  std::vector<std::string> environment;
  // Only stdin and stdout are talked through; stderr goes to a file or nowhere.
  Stream in = Stream::pipe(), out = Stream::pipe(), err = Stream::null();
};

class ChildProcess {
 public:
  explicit ChildProcess(const Launch& launch);
  // Closes its stdin and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Writes one line to its stdin pipe and reads one line of its stdout pipe;
  // nothing once it has closed its output (or died).
  std::optional<std::string> exchange(const std::string& line);
  // Closes our end of its stdin (the end of its input) and waits; its wait status, or -1.
  int wait();
  // Kills it at once (SIGKILL), as a crash would; its wait status, or -1.
  int kill();

 private:
  void closeOurEnds();
  pid_t pid_ = -1;
  FILE* in_ = nullptr;   // our writing end of its stdin
  FILE* out_ = nullptr;  // our reading end of its stdout
};

// The exit code of a wait status, or -1 when the child did not exit by itself.
int exitCode(int waitStatus);
// Kills a child at once, as a crash would, and waits for it; its wait status, or -1.
int killNow(pid_t pid);
// Whether a wait status is that of a child that died of the SIGKILL, not by itself.
bool diedOfKill(int waitStatus);

}  // namespace testing_support
