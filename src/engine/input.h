#pragma once
// Input state for the current frame, sampled in frame step 1 from the backend.
#include "engine/math.h"

namespace engine {

struct InputState {
  bool pointerHeld = false;  // primary pointer (first finger / mouse button) is down
  bool pointerPressedThisFrame = false;
  bool pointerReleasedThisFrame = false;
  bool backDownThisFrame = false;  // back key (Escape on the desktop)
  Vec2 pointerPosition;            // interface units, origin bottom-left of the canvas
  bool pointerInside = false;      // pointer over the window
};

// What a backend reports for a frame; the engine derives the edges.
struct InputSample {
  bool pointerHeld = false;
  bool backPressed = false;
  bool releasedDuringFrame = false;  // a tap shorter than a frame still releases
  bool pressedDuringFrame = false;
  Vec2 pointerPosition;
  bool pointerInside = false;
};

// The primary pointer and back key as a backend follows them between two
// samples: a press or a release in between is kept for the next sample even
// when it was undone before it (a tap shorter than a frame).
class PointerTracker {
 public:
  void setHeld(bool held) {
    if (held && !held_) pressed_ = true;
    if (!held && held_) released_ = true;
    held_ = held;
  }
  void pressBack() { back_ = true; }
  bool held() const { return held_; }

  Vec2 position{270, 480};  // interface units
  bool inside = false;

  // This frame's sample; the kept edges are cleared.
  InputSample take() {
    InputSample s;
    s.pointerHeld = held_;
    s.pressedDuringFrame = pressed_;
    s.releasedDuringFrame = released_;
    s.backPressed = back_;
    s.pointerPosition = position;
    s.pointerInside = inside;
    pressed_ = released_ = back_ = false;
    return s;
  }

 private:
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
};

}  // namespace engine
