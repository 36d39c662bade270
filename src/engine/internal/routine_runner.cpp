/*
 * Runs coroutines in steps: start() takes the first step at once, arm() turns the wait left in the
 * promise into an earliest time and frame, and runDue() resumes whatever has reached both.
 * Stopping just marks an entry dead. collect() destroys the handles and drops the entries, and
 * runs when running_ shows that no resume is under way.
 */
#include "engine/internal/routine_runner.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kDueSlack = 1e-7;
}

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

void RoutineRunner::arm(Entry& e, double now, std::int64_t frame) {
  if (e.handle.done()) {
    e.dead = true;
    return;
  }
  const RoutineWait w = e.handle.promise().wait;
  if (w.kind == RoutineWait::Kind::Seconds) {
    e.resumeAt = now + w.seconds;
    e.resumeFrame = frame + 1;  // never twice in one frame, even for a zero wait
  } else {
    e.resumeAt = now;
    e.resumeFrame = frame + 1;
  }
}

RoutineHandle RoutineRunner::start(Component& owner, Routine routine, double now, std::int64_t frame) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, &owner, h, 0, 0, false});
  ++running_;
  h.resume();
  --running_;
  // The first step may have started other routines; find ours again.
  for (Entry& e : entries_)
    if (e.id == id) {
      // A routine that stopped itself during its first step is already dead and must not be armed.
      if (!e.dead) arm(e, now, frame);
      break;
    }
  if (running_ == 0) collect();
  return {id};
}

void RoutineRunner::stop(RoutineHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id) e.dead = true;
  if (running_ == 0) collect();
}

void RoutineRunner::stopAll(const Component& owner) {
  for (Entry& e : entries_)
    if (e.owner == &owner) e.dead = true;
  if (running_ == 0) collect();
}

void RoutineRunner::runDue(double now, std::int64_t frame) {
  // Fixed before the loop, so routines started during this pass, which have already taken their
  // first step, are not visited.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    const RoutineWait w = entries_[i].handle.promise().wait;
    // A 0.5 s wait armed at time 2.0 in frame 10 is due from frame 11 once now reaches 2.5, less
    // the slack.
    const bool due = frame >= entries_[i].resumeFrame &&
                     (w.kind != RoutineWait::Kind::Seconds || now + kDueSlack >= entries_[i].resumeAt);
    if (!due) continue;
    Routine::Handle h = entries_[i].handle;
    const std::uint64_t id = entries_[i].id;
    // While this is above zero, stop() and stopAll() leave entries in place, so index i stays
    // valid and the running coroutine is not destroyed.
    ++running_;
    h.resume();
    --running_;
    // entries_ may have grown; index i still holds the same entry (we only append).
    Entry& e = entries_[i];
    if (e.id == id && !e.dead) arm(e, now, frame);
  }
  collect();
}

void RoutineRunner::collect() {
  // Stable, so the survivors keep their start order.
  auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
  for (auto it = dead; it != entries_.end(); ++it)
    if (it->handle) it->handle.destroy();
  entries_.erase(dead, entries_.end());
}

std::size_t RoutineRunner::liveCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace engine
