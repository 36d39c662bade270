#pragma once
// Runs the real smashbelt binary with --driver and talks JSON lines to it.
// Each test gets its own store file in a fresh temp folder.
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

class DriverProcess {
 public:
  // Extra arguments go after "--driver --prefs <tmp>/prefs.db".
  explicit DriverProcess(std::vector<std::string> extraArgs = {}, std::filesystem::path prefsFile = {});
  ~DriverProcess();
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // Sends one request and waits for its reply line (null JSON if the process died).
  nlohmann::json send(const nlohmann::json& request);
  nlohmann::json sendRaw(const std::string& line);
  // Convenience ops.
  nlohmann::json step(int frames) { return send({{"op", "step"}, {"frames", frames}}); }
  nlohmann::json stepSeconds(double s) { return send({{"op", "step"}, {"seconds", s}}); }
  nlohmann::json find(const std::string& path) { return send({{"op", "find"}, {"path", path}}); }
  nlohmann::json click(const std::string& path) { return send({{"op", "click"}, {"path", path}}); }
  nlohmann::json prefs() { return send({{"op", "prefs"}}); }
  // Closes stdin and waits; returns the exit status (or -1).
  int finish();
  // Kills the process at once (SIGKILL), as a crash would.
  void kill();
  pid_t pid() const { return pid_; }
  const std::filesystem::path& prefsFile() const { return prefsFile_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::string stderrText() const;

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;   // our writing end of its stdin
  FILE* out_ = nullptr;  // our reading end of its stdout
  std::filesystem::path folder_;
  std::filesystem::path prefsFile_;
  std::filesystem::path stderrFile_;
};

// Runs the binary to completion with arguments; returns the exit status and captures both streams.
struct RunResult {
  int status = -1;
  std::string out, err;
};
RunResult runBinary(const std::vector<std::string>& args, const std::string& stdinText = "");

}  // namespace testing_support
