/*
 * Ties a body's place in the physics step to its enabled state: enabling adds it to the engine's
 * PhysicsWorld, disabling removes it.
 */
#include "engine/rigidbody.h"

#include "engine/engine.h"
#include "engine/internal/physics_world.h"
#include "engine/reflect_table.h"

namespace engine {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  t.field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("drag", &Rigidbody::drag)
      .field("mass", &Rigidbody::mass)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
}
SB_REGISTER_COMPONENT(Rigidbody)

Rigidbody::~Rigidbody() {
  // A body destroyed while still registered must leave here, or the physics world would keep a
  // dangling pointer.
  if (world_) world_->remove(*this);
}

void Rigidbody::enabled() { PhysicsWorld::of(engine()).add(*this); }

void Rigidbody::disabled() {
  if (world_) world_->remove(*this);
}

}  // namespace engine
