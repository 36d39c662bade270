#pragma once
// One card of the bonus puzzle: shows its back or its face picture, turns
// over in two quarter turns about its vertical axis (the picture swaps when
// the card is edge-on), fades away once matched, and reports a tap to the
// puzzle manager half a second after it.
//
// Rotation: face up stands at 180 degrees about y, back up at 0 (or 360).
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"

class Card : public engine::Component {
  SB_COMPONENT(Card)
 public:
  static constexpr float kQuarterTurnSeconds = 0.25f;
  static constexpr float kReportDelaySeconds = 0.5f;
  static constexpr float kFadeRate = 0.4f;  // per second; each step starts from the colour reached

  int spriteID = 0;      // face picture (index into the manager's pictures); -1: none assigned
  int id = 0;            // index in the manager's `cards`
  bool flipped = false;  // face side up
  bool turning = false;  // taps are ignored meanwhile
  engine::Ref<engine::Image> img;

  int getSpriteID() const { return spriteID; }
  // Stores the picture, marks the face up and redraws at once (-1 keeps the shown picture).
  void setSpriteID(int value);
  int getID() const { return id; }
  void setID(int value) { id = value; }

  // A tap: always sounds; turns the card and reports it only when it is face
  // down, still and a game runs.
  void CardBtn();
  // Half a turn. Does not check for a turn already running: a second turn
  // runs alongside the first and either one's end clears `turning`.
  void Flip();
  engine::Routine Flip90(engine::Transform& thisTransform, float time, bool swapPicture);
  void ChangeSprite();
  void Inactive();
  engine::Routine Fade();
  void Active();
  void ResetRotation();
  engine::Routine SelectionEvent();
};
