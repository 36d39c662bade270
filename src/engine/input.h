#pragma once
// Input state for the current frame, sampled in frame step 1 from the backend.
#include "engine/math.h"

namespace engine {

struct InputState {
  bool pointerHeld = false;             // primary pointer (first finger / mouse button) is down
  bool pointerPressedThisFrame = false;
  bool pointerReleasedThisFrame = false;
  bool backDownThisFrame = false;       // back key (Escape on the desktop)
  Vec2 pointerPosition;                 // interface units, origin bottom-left of the canvas
  bool pointerInside = false;           // pointer over the window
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

}  // namespace engine
