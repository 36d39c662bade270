#pragma once
// Colliders and contacts. The physics step (engine/physics_world.h) runs in
// frame step 4, after every component's physicsTick, and reports contacts
// after the step, when colliders may be switched and objects moved freely.
//
// Plane: physics sees the x–y plane of world space (x along the belt, y up);
// z is depth only and never affects a contact. A collider takes its 2D
// outline from its object's world position, its rotation about z and its
// world scale in x and y.
//
// Contacts, with the usual rules:
//   - a pair is tested only if at least one side has an enabled Rigidbody on
//     its own object (two colliders without one never meet);
//   - a trigger on either side makes it a trigger contact: triggerEntered on
//     every component of both objects;
//   - two solid colliders make a collision when at least one side is a
//     dynamic body: collisionEntered on every component of both objects, and
//     the dynamic side is pushed out (no bounce, no friction, no spin);
//   - colliders that share a negative collisionGroup never meet (belt items);
//   - an enter is reported once per touching spell; enabling a collider (or
//     reactivating its object) starts a new spell, so one that is re-enabled
//     while overlapping reports a fresh enter;
//   - disabled colliders and inactive objects are out of the world at once:
//     they keep no contacts and report nothing.
// Every component of the object hears it, enabled or not, so a component can
// switch itself on in response; components of inactive objects hear nothing.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/rigidbody.h"

namespace engine {

class PhysicsWorld;

// A collider's outline in its object's local units after scaling.
struct ColliderShape {
  enum class Kind { Circle, Box } kind = Kind::Circle;
  Vec2 center;
  float radius = 0;  // circles
  Vec2 halfSize;     // boxes
};

class Collider : public Component {
  SB_COMPONENT(Collider)
 public:
  bool isTrigger = false;
  // Colliders that share a negative group never meet; 0 and positive meet everything.
  // (Next to isTrigger: the physics step reads both of every collider each step.)
  int collisionGroup = 0;
  Vec3 center;  // offset of the outline from the object's origin, local units

  // The enabled Rigidbody on this collider's own object, if any.
  Rigidbody* attachedRigidbody() const;
  // Part of the physics world now (enabled on an active object).
  bool isInPhysicsWorld() const { return world_ != nullptr; }
  // The outline for a given world scale (x and y are used).
  virtual ColliderShape shapeFor(const Vec3& lossyScale) const = 0;

  Collider() = default;
  ~Collider() override;

 protected:
  void enabled() override;
  void disabled() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::size_t slot_ = 0;
  std::uint64_t serial_ = 0;  // fresh every time it joins the world
};

class SphereCollider : public Collider {
  SB_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the larger of the object's |scale.x| and |scale.y|
  ColliderShape shapeFor(const Vec3& lossyScale) const override;
};

class BoxCollider : public Collider {
  SB_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};  // full extents; z is ignored
  ColliderShape shapeFor(const Vec3& lossyScale) const override;
};

// What collisionEntered receives: the other side of the contact.
class Collision {
 public:
  Collision(Collider& other, Vec3 otherMinusOwnVelocity, Vec3 towardsOther)
      : relativeVelocity(otherMinusOwnVelocity), normal(towardsOther), collider_(other) {}

  Collider& collider() const { return collider_; }
  SceneObject& gameObject() const { return collider_.object(); }
  Rigidbody* rigidbody() const { return collider_.attachedRigidbody(); }

  Vec3 relativeVelocity;  // the other's velocity minus this side's, at the first touch
  Vec3 normal;            // unit, pointing from this side towards the other

 private:
  Collider& collider_;
};

}  // namespace engine
