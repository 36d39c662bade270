#pragma once
// Delayed calls of a component's reflected methods by name. Entries are kept
// ordered by (due time, scheduling order): scheduling, firing and cancelling
// one entry are O(log n).
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Component;
struct MethodInfo;
class Log;

class Scheduler {
 public:
  // `intervalSeconds` <= 0 schedules a single call.
  void schedule(Component& target, const MethodInfo& method, double dueTime, double intervalSeconds);
  void cancel(const Component& target, std::string_view method);
  void cancelAll(const Component& target);
  bool isPending(const Component& target, std::string_view method) const;
  // Fires every entry due at `now` (the game time), including entries
  // scheduled by the calls themselves when they are already due.
  void runDue(double now, Log& log);
  std::size_t size() const { return queue_.size(); }

 private:
  using Key = std::pair<double, std::uint64_t>;
  struct Entry {
    Component* target;
    Ref<Component> alive;
    const MethodInfo* method;
    double interval;
    std::size_t slot = 0;  // its place in the target's list
  };
  using Queue = std::map<Key, Entry>;
  void erase(Queue::iterator it);
  Queue queue_;
  // A target's pending entries, in no order. A target keeps its emptied list
  // until it goes, so the calls of a smash allocate nothing here in a long run.
  std::unordered_map<const Component*, std::vector<Queue::iterator>> byTarget_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace engine
