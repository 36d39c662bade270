#pragma once
// Debug log: plain concatenated lines, kept for the driver and tests and
// echoed to stderr unless the run is quiet. A run nobody reads them back
// from stops keeping them, so a long session does not grow without end.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  void setEcho(bool echo) { echo_ = echo; }
  void setKeeping(bool keep) { keep_ = keep; }
  // Lines written since a given index; used by tests to check a single error.
  std::vector<std::string> since(std::size_t index) const;

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
  bool keep_ = true;
};

}  // namespace engine
