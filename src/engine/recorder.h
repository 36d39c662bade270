#pragma once
// Every platform call the game makes (sounds, vibration, addresses, scene
// loads, SDK calls...) in order, for the driver's "events" op and for tests.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct RecordedEvent {
  std::int64_t frame;
  std::string kind;
  nlohmann::json fields;  // an object; "frame" and "kind" are added on output
};

class Recorder {
 public:
  void record(std::int64_t frame, std::string kind, nlohmann::json fields = nlohmann::json::object());
  const std::vector<RecordedEvent>& events() const { return events_; }
  // Events of one kind since an index, for tests.
  std::vector<RecordedEvent> ofKind(std::string_view kind, std::size_t since = 0) const;
  // Off: calls are dropped, not kept. For long runs that no driver reads,
  // where the list would only grow.
  void setKeeping(bool keep) { keeping_ = keep; }
  bool isKeeping() const { return keeping_; }

 private:
  std::vector<RecordedEvent> events_;
  bool keeping_ = true;
};

}  // namespace engine
