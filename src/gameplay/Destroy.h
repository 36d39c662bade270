#pragma once
// Deactivates its object when it collides (solid against solid) with the
// destroy point.
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reflect.h"

class Destroy : public engine::Component {
  SB_COMPONENT(Destroy)

 protected:
  void collisionEntered(engine::Collision& collision) override;
};
