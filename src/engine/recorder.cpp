/*
 * Appends events to one growing list and copies out those matching a kind.
 */
#include "engine/recorder.h"

namespace engine {

void Recorder::record(std::int64_t frame, std::string kind, nlohmann::json fields) {
  if (!keeping_) return;
  events_.push_back({frame, std::move(kind), std::move(fields)});
}

std::vector<RecordedEvent> Recorder::ofKind(std::string_view kind, std::size_t since) const {
  std::vector<RecordedEvent> out;
  // A `since` at or past the end gives an empty result.
  for (std::size_t i = since; i < events_.size(); ++i)
    if (events_[i].kind == kind) out.push_back(events_[i]);
  return out;
}

}  // namespace engine
