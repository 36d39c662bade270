/*
 * Registers the collider components with their fields and computes their scaled 2D outlines.
 * Enabling a collider adds it to the engine's physics world; disabling or destroying it takes it
 * out through world_, which is null while it is outside.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/internal/physics_world.h"
#include "engine/reflect_table.h"

namespace engine {

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("collisionGroup", &Collider::collisionGroup);
}
SB_REGISTER_COMPONENT(Collider)

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* body = object().getComponent<Rigidbody>();
  // A body outside the physics world counts as none.
  return body && body->world_ ? body : nullptr;
}

void Collider::enabled() { PhysicsWorld::of(engine()).add(*this); }

void Collider::disabled() {
  if (world_) world_->remove(*this);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.inherit<Collider>().field("radius", &SphereCollider::radius);
}
SB_REGISTER_COMPONENT(SphereCollider)

ColliderShape SphereCollider::shapeFor(const Vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Circle;
  shape.center = {center.x * s.x, center.y * s.y};
  // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) gives 1.5. A
  // negative radius counts as 0.
  shape.radius = std::max(radius, 0.f) * std::max(std::fabs(s.x), std::fabs(s.y));
  return shape;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.inherit<Collider>().field("size", &BoxCollider::size); }
SB_REGISTER_COMPONENT(BoxCollider)

ColliderShape BoxCollider::shapeFor(const Vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = {center.x * s.x, center.y * s.y};
  // Half extents stay positive under a mirrored scale: size 2 at scale -3 gives 3.
  shape.halfSize = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
  return shape;
}

}  // namespace engine
