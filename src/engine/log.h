#pragma once
// Debug log: plain concatenated lines, kept for the driver and tests. A
// warning or error (write) is echoed to stderr unless the run is quiet; a
// debug line (debug) reaches stderr only in a verbose run, so normal play
// leaves the terminal clean. A run nobody reads them back from stops keeping
// them, so a long session does not grow without end.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  void write(std::string line);
  // The game's own tracing (counts, progress); same list, quieter echo.
  void debug(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  void setEcho(bool echo) { echo_ = echo; }
  void setKeeping(bool keep) { keep_ = keep; }
  void setVerbose(bool verbose) { verbose_ = verbose; }
  // Lines written since a given index; used by tests to check a single error.
  std::vector<std::string> since(std::size_t index) const;

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
  bool keep_ = true;
  bool verbose_ = false;
};

}  // namespace engine
