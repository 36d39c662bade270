#pragma once
// The stun of a stun hazard: when the smashing collider meets it (and the
// power-up is off), the character shakes, its stun effect shows and touch is
// ignored for 0.6 s. The end is a delayed call on this component, so it runs
// even after the hazard has left the belt and gone back to the pool.
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reflect.h"

class Vibration1 : public engine::Component {
  SB_COMPONENT(Vibration1)
 public:
  bool isStone = false;   // authored; nothing reads it
  bool isRotten = false;  // plays the spawner's Yuck clip when smashed

  void TurnStunnedEffectOff();

 protected:
  void triggerEntered(engine::Collider& other) override;
};
