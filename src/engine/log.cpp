/*
 * Sends lines to stderr and to a kept list under separate switches, so a line can be kept without
 * being echoed.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

void Log::write(std::string line) {
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
  if (keep_) lines_.push_back(std::move(line));
}

void Log::debug(std::string line) {
  if (echo_ && verbose_) std::fprintf(stderr, "%s\n", line.c_str());
  if (keep_) lines_.push_back(std::move(line));
}

std::vector<std::string> Log::since(std::size_t index) const {
  // Also keeps the iterator below from passing the end.
  if (index >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(index), lines_.end()};
}

}  // namespace engine
