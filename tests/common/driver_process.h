#pragma once
// Runs the real smashbelt binary with --driver and talks JSON lines to it.
// Each test gets its own store file in a fresh temp folder.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/child_process.h"
#include "common/temp_folder.h"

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
  int finish() { return exitCode(finishStatus()); }
  // The same, returning the wait status: how it ended, a signal included.
  int finishStatus();
  // Kills the process at once (SIGKILL), as a crash would.
  void kill();
  pid_t pid() const { return child_->pid(); }
  const std::filesystem::path& prefsFile() const { return prefsFile_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  std::string stderrText() const;

 private:
  TempFolder folder_;  // first: the store and the stderr file live in it
  std::filesystem::path prefsFile_;
  std::filesystem::path stderrFile_;
  std::optional<ChildProcess> child_;
};

// A driver's reply line as JSON: null for no line, {"unparsable": LINE} for one that is not JSON.
nlohmann::json parseReply(const std::optional<std::string>& line);

// Runs the binary to completion with arguments; returns the exit status and captures both streams.
struct RunResult {
  int status = -1;
  std::string out, err;
};
RunResult runBinary(const std::vector<std::string>& args, const std::string& stdinText = "");

}  // namespace testing_support
