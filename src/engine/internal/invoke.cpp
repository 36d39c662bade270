/*
 * Keeps delayed method calls in a map sorted by due time, then sequence number, and fires those
 * whose time has come. A second index lists each target's queue iterators, and an entry records
 * its slot in that list, so the two must change together. A call leaves both before it runs, so it
 * can schedule or cancel others.
 */
#include "engine/internal/invoke.h"

#include "engine/log.h"
#include "engine/reflect_table.h"

namespace engine {
namespace {
// Game time accumulates float frame steps; a call due "now" must not slip a frame.
constexpr double kDueSlack = 1e-7;
}  // namespace

void Scheduler::schedule(Component& target, const MethodInfo& method, double dueTime, double interval) {
  const Key key{dueTime, nextSeq_++};
  std::vector<Queue::iterator>& pending = byTarget_[&target];
  // The slot is the list's size before the push below, the index this iterator is about to get.
  const auto it = queue_.emplace(key, Entry{&target, Ref<Component>(&target), &method, interval, pending.size()}).first;
  pending.push_back(it);
}

void Scheduler::erase(Queue::iterator it) {
  auto owner = byTarget_.find(it->second.target);
  if (owner != byTarget_.end()) {
    // The last entry of the list takes the leaving one's place.
    std::vector<Queue::iterator>& pending = owner->second;
    const std::size_t slot = it->second.slot;
    if (slot < pending.size() && pending[slot] == it) {
      pending[slot] = pending.back();
      pending[slot]->second.slot = slot;
      pending.pop_back();
    }
  }
  queue_.erase(it);
}

void Scheduler::cancel(const Component& target, std::string_view method) {
  auto owner = byTarget_.find(&target);
  if (owner == byTarget_.end()) return;
  // Collected first because erase() reorders the list being walked.
  std::vector<Queue::iterator> doomed;
  for (const Queue::iterator& it : owner->second)
    if (it->second.method->name == method) doomed.push_back(it);
  for (const Queue::iterator& it : doomed) erase(it);
}

void Scheduler::cancelAll(const Component& target) {
  auto owner = byTarget_.find(&target);
  if (owner == byTarget_.end()) return;
  // Slots need no upkeep here, as the whole list goes next.
  for (const Queue::iterator& it : owner->second) queue_.erase(it);
  byTarget_.erase(owner);
}

bool Scheduler::isPending(const Component& target, std::string_view method) const {
  auto owner = byTarget_.find(&target);
  if (owner == byTarget_.end()) return false;
  for (const Queue::iterator& it : owner->second)
    if (it->second.method->name == method) return true;
  return false;
}

void Scheduler::runDue(double now, Log& log) {
  while (!queue_.empty() && queue_.begin()->first.first <= now + kDueSlack) {
    auto it = queue_.begin();
    // Copied because erase() destroys the node that holds it.
    Entry entry = it->second;
    // A repeat counts from this time, not from now, so missed calls are made up: due 1.0, interval
    // 0.5 and now 2.2 give three runs and leave 2.5 queued.
    const double due = it->first.first;
    erase(it);
    Component* target = entry.alive.get();
    if (!target) continue;
    // A repeating call is rescheduled before it runs, so the call may cancel itself.
    if (entry.interval > 0) schedule(*target, *entry.method, due + entry.interval, entry.interval);
    if (entry.method->callNumeric) {
      entry.method->callNumeric(*target, nullptr);
      continue;
    }
    std::string error;
    entry.method->call(*target, {}, error);
    if (!error.empty()) log.write("delayed call " + entry.method->name + ": " + error);
  }
}

}  // namespace engine
