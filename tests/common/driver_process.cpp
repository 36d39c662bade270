/*
 * Runs the game's binary for tests in two ways, both through ChildProcess and with their files in
 * a temporary folder. DriverProcess keeps it running and trades one line of JSON for one reply;
 * runBinary hands it a complete input and collects exit code and output once it has ended.
 */
#include "common/driver_process.h"

#include <fstream>
#include <sstream>

namespace testing_support {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> binaryWith(const std::vector<std::string>& args) {
  std::vector<std::string> full = {SMASHBELT_BIN};
  full.insert(full.end(), args.begin(), args.end());
  return full;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// No reply and an empty one both become JSON null. Text that does not parse is wrapped, so "oops"
// gives {"unparsable": "oops"} and a failing test can show it.
nlohmann::json parseReply(const std::optional<std::string>& line) {
  if (!line || line->empty()) return nullptr;
  try {
    return nlohmann::json::parse(*line);
  } catch (const nlohmann::json::parse_error&) {
    return {{"unparsable", *line}};
  }
}

// Passing the same prefsFile to two processes in turn lets the second start from what the first
// stored. Both paths may be built from folder_, so it must be declared before them.
DriverProcess::DriverProcess(std::vector<std::string> extraArgs, fs::path prefsFile)
    : prefsFile_(prefsFile.empty() ? folder_ / "prefs.db" : prefsFile), stderrFile_(folder_ / "stderr.txt") {
  std::vector<std::string> args = {"--driver", "--prefs", prefsFile_.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  child_.emplace(Launch{binaryWith(args), {}, Stream::pipe(), Stream::pipe(), Stream::file(stderrFile_)});
}

DriverProcess::~DriverProcess() { finish(); }

nlohmann::json DriverProcess::sendRaw(const std::string& line) { return parseReply(child_->exchange(line)); }

// dump() without an indent stays on one line and escapes newlines inside strings, as the line
// protocol requires.
nlohmann::json DriverProcess::send(const nlohmann::json& request) { return sendRaw(request.dump()); }

int DriverProcess::finishStatus() { return child_->wait(); }

void DriverProcess::kill() { child_->kill(); }

std::string DriverProcess::stderrText() const { return readAll(stderrFile_); }

RunResult runBinary(const std::vector<std::string>& args, const std::string& stdinText) {
  RunResult r;
  const TempFolder folder("smashbelt-run");
  const fs::path inFile = folder / "in.txt", outFile = folder / "out.txt", errFile = folder / "err.txt";
  folder.write("in.txt", stdinText);
  // With files for streams the child cannot stall on a full pipe, though nothing is read until it
  // has ended.
  ChildProcess child({binaryWith(args), {}, Stream::file(inFile), Stream::file(outFile), Stream::file(errFile)});
  r.status = exitCode(child.wait());
  r.out = readAll(outFile);
  r.err = readAll(errFile);
  return r;
}

}  // namespace testing_support
