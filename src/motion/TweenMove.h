#pragma once
// Moves its object through a list of local positions, one movement after
// another: each waits its delay, travels for its duration, and may fire an
// action at departure or arrival. With `localRelative` the end positions are
// offsets from `startingPosition`, made absolute once at creation.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/events.h"
#include "engine/math.h"
#include "engine/reflect.h"

class TweenMove : public engine::Component {
  SB_COMPONENT(TweenMove)
 public:
  struct Movement {
    engine::Vec3 endPosition;  // local position to reach
    float duration = 0;        // seconds of travel
    float delay = 0;           // seconds to wait before leaving
    bool actionOnArrival = false;  // fire `action` on arrival rather than at departure
    engine::EventList action;
    static void describe(engine::RecordBuilder<Movement>& r);
  };

  engine::Ease easingStyle = engine::Ease::Linear;
  bool onEnable = false;  // run the whole sequence when enabled
  bool loop = false;      // start the sequence again after its last movement
  bool localRelative = false;
  engine::Vec3 startingPosition;  // where every enabling and disabling puts the object
  engine::EventList actionOnTargetFound;  // fired at every enabling
  std::vector<Movement> movements;

  // Starts the sequence at `position` (-1: the whole list, in order). An
  // index past the list moves nothing. `action` is accepted and ignored.
  void MoveObject(int position, const std::function<void()>& action = nullptr);

 protected:
  void created() override;
  void enabled() override;
  void disabled() override;

 private:
  void MoveObjectByIndex(int position) { MoveObject(position); }
  engine::Routine MoveToPositions(int positions);
  engine::Routine MoveToPosition(int index);
};
