#include "common/driver_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

extern char** environ;

namespace testing_support {
namespace fs = std::filesystem;

namespace {
fs::path makeTempFolder() {
  std::string tmpl = (fs::temp_directory_path() / "smashbelt-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  return made ? fs::path(made) : fs::temp_directory_path();
}

pid_t spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd, int stderrFd) {
  std::vector<std::string> full = {SMASHBELT_BIN};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, stdinFd, 0);
  posix_spawn_file_actions_adddup2(&fa, stdoutFd, 1);
  posix_spawn_file_actions_adddup2(&fa, stderrFd, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, SMASHBELT_BIN, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

DriverProcess::DriverProcess(std::vector<std::string> extraArgs, fs::path prefsFile) {
  folder_ = makeTempFolder();
  prefsFile_ = prefsFile.empty() ? folder_ / "prefs.db" : prefsFile;
  stderrFile_ = folder_ / "stderr.txt";
  int toChild[2], fromChild[2];
  // Close-on-exec from the start: a child holding its own stdin's write end would never see EOF.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;
  const int errFd = open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<std::string> args = {"--driver", "--prefs", prefsFile_.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = spawn(args, toChild[0], fromChild[1], errFd);
  close(toChild[0]);
  close(fromChild[1]);
  close(errFd);
  in_ = fdopen(toChild[1], "w");
  out_ = fdopen(fromChild[0], "r");
}

DriverProcess::~DriverProcess() {
  if (pid_ > 0) finish();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

nlohmann::json DriverProcess::sendRaw(const std::string& line) {
  if (!in_ || !out_) return nullptr;
  std::fputs((line + "\n").c_str(), in_);
  std::fflush(in_);
  std::string reply;
  for (int ch; (ch = std::fgetc(out_)) != EOF && ch != '\n';) reply.push_back(static_cast<char>(ch));
  if (reply.empty()) return nullptr;
  try {
    return nlohmann::json::parse(reply);
  } catch (const nlohmann::json::parse_error&) {
    return {{"unparsable", reply}};
  }
}

nlohmann::json DriverProcess::send(const nlohmann::json& request) { return sendRaw(request.dump()); }

int DriverProcess::finish() {
  if (in_) std::fclose(in_), in_ = nullptr;
  int status = -1;
  if (pid_ > 0) {
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (out_) std::fclose(out_), out_ = nullptr;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DriverProcess::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (in_) std::fclose(in_), in_ = nullptr;
  if (out_) std::fclose(out_), out_ = nullptr;
}

std::string DriverProcess::stderrText() const { return readAll(stderrFile_); }

RunResult runBinary(const std::vector<std::string>& args, const std::string& stdinText) {
  RunResult r;
  const fs::path folder = makeTempFolder();
  const fs::path inFile = folder / "in.txt", outFile = folder / "out.txt", errFile = folder / "err.txt";
  std::ofstream(inFile) << stdinText;
  const int inFd = open(inFile.c_str(), O_RDONLY | O_CLOEXEC);
  const int outFd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = spawn(args, inFd, outFd, errFd);
  close(inFd);
  close(outFd);
  close(errFd);
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readAll(outFile);
  r.err = readAll(errFile);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return r;
}

}  // namespace testing_support
