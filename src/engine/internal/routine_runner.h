#pragma once
// Keeps the started routines in start order and resumes them when their wait
// is over (frame step 6). Handles are destroyed only when no routine runs, so
// a routine may stop itself or its owner.
#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Component;

class RoutineRunner {
 public:
  ~RoutineRunner();
  RoutineHandle start(Component& owner, Routine routine, double now, std::int64_t frame);
  void stop(RoutineHandle handle);
  void stopAll(const Component& owner);
  void runDue(double now, std::int64_t frame);
  std::size_t liveCount() const;

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    double resumeAt;
    std::int64_t resumeFrame;
    bool dead;
  };
  void arm(Entry& e, double now, std::int64_t frame);
  void collect();
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace engine
