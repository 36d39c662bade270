#pragma once
// The view of the desktop's simulated rewarded video: a countdown caption, a
// progress bar and a close control. It only shows what the desktop ad SDK
// tells it and notes the close request; the SDK raises the events.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ui.h"

class SimulatedVideo : public engine::Component {
  SB_COMPONENT(SimulatedVideo)
 public:
  engine::Ref<engine::Label> countdownLabel;
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Label> closeLabel;
  std::string playingText = "Reward in {s} s";  // {s}: whole seconds left, rounded up
  std::string finishedText = "Reward earned";
  std::string skipText = "Skip";
  std::string closeText = "Close";

  void showRemaining(float secondsLeft, float totalSeconds);
  void showFinished();
  // Target of the close control.
  void Close() { closeRequested_ = true; }
  bool closeRequested() const { return closeRequested_; }

 private:
  bool closeRequested_ = false;
};
