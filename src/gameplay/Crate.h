#pragma once
// Counts and logs the smashing collider's contacts with its object. The
// bonus crate's own hits are counted by its BeltObject; nothing reads this.
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reflect.h"

class Crate : public engine::Component {
  SB_COMPONENT(Crate)
 public:
  int HitCount = 0;

 protected:
  void started() override;
  void triggerEntered(engine::Collider& other) override;
};
