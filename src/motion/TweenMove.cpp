/*
 * Runs a list of movements with routines: MoveToPositions() sets the pace and starts one
 * MoveToPosition() per entry, which starts the tween and times the action. Enabling fires
 * actionOnTargetFound, resets the position and may start the sequence; disabling stops routines
 * and tweens.
 */
#include "motion/TweenMove.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/tween.h"

void TweenMove::Movement::describe(engine::RecordBuilder<Movement>& r) {
  r.field("endPosition", &Movement::endPosition)
      .field("duration", &Movement::duration)
      .field("delay", &Movement::delay)
      .field("actionOnArrival", &Movement::actionOnArrival)
      .field("action", &Movement::action);
}

void TweenMove::describe(engine::TypeBuilder<TweenMove>& t) {
  t.field("easingStyle", &TweenMove::easingStyle)
      .field("onEnable", &TweenMove::onEnable)
      .field("loop", &TweenMove::loop)
      .field("localRelative", &TweenMove::localRelative)
      .field("startingPosition", &TweenMove::startingPosition)
      .field("actionOnTargetFound", &TweenMove::actionOnTargetFound)
      .field("movements", &TweenMove::movements)
      .method("MoveObject", &TweenMove::MoveObjectByIndex);
}
SB_REGISTER_COMPONENT(TweenMove)

void TweenMove::created() {
  if (!localRelative) return;
  // Edits the list in place, so it must run only once. With startingPosition (10, 0, 0), an offset
  // of (5, 0, 0) becomes (15, 0, 0).
  for (Movement& m : movements) m.endPosition += startingPosition;
}

void TweenMove::enabled() {
  actionOnTargetFound.invoke(engine().log());
  transform().setLocalPosition(startingPosition);
  if (onEnable) MoveObject(-1);
}

void TweenMove::disabled() {
  // Routines outlive a disabled component (only deactivation stops them), so
  // the sequence is stopped here before the position is reset.
  stopAllRoutines();
  transform().setLocalPosition(startingPosition);
  engine::Tweens::of(engine()).cancelAll(object());
}

void TweenMove::MoveObject(int position, const std::function<void()>&) { startRoutine(MoveToPositions(position)); }

engine::Routine TweenMove::MoveToPositions(int positions) {
  const int n = static_cast<int>(movements.size());
  if (positions >= n) co_return;
  // An index within the list runs that single movement, without the ones after it and without
  // looping; a negative value goes on to the whole list.
  if (positions >= 0) {
    startRoutine(MoveToPosition(positions));
    co_return;
  }
  // The size is read again on each pass because the list may shrink during a wait.
  for (int i = 0; i < n && i < static_cast<int>(movements.size()); ++i) {
    const Movement& m = movements[static_cast<std::size_t>(i)];
    // Taken before the movement starts, as `m` may dangle once the list is edited. A delay of 0.5
    // and a duration of 2 put the next movement 2.5 seconds later.
    const float wait = m.duration + m.delay;
    startRoutine(MoveToPosition(i));
    co_await engine::seconds(wait);
  }
  // An empty list would restart within this very step, forever.
  if (loop && n > 0) startRoutine(MoveToPositions(-1));
}

engine::Routine TweenMove::MoveToPosition(int index) {
  if (index < 0 || index >= static_cast<int>(movements.size())) co_return;
  // A copy: the list may be edited (by the driver) while this movement runs.
  const Movement m = movements[static_cast<std::size_t>(index)];
  engine::Tweens::of(engine()).moveLocal(object(), m.endPosition, m.duration).ease(easingStyle).delay(m.delay);
  // The tween carries its own delay; these waits only time the action. With delay 1 and duration
  // 2, a departure action fires after 1 second, an arrival action after 3.
  if (m.delay > 0) co_await engine::seconds(m.delay);
  if (!m.actionOnArrival) m.action.invoke(engine().log());
  if (m.duration > 0) co_await engine::seconds(m.duration);
  if (m.actionOnArrival) m.action.invoke(engine().log());
}
