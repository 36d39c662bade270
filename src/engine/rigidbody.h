#pragma once
// A body the physics step moves. Physics lives in the x–y plane: x runs along
// the belt, y is up, z is depth only (kept as authored, never integrated).
// The object's transform is the body's position: code that moves the
// transform teleports the body, and each fixed step writes the integrated
// position back into the transform.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
  SB_COMPONENT(Rigidbody)
 public:
  // Kinematic bodies move by their velocity only: no gravity, no drag, never
  // pushed by contacts. Dynamic bodies get all three.
  bool isKinematic = false;
  // Off unless authored: belt items float on the belt plane, where gravity
  // would pull them off it.
  bool useGravity = false;
  // Linear damping per second: each step scales the velocity by 1 / (1 + dt * drag).
  float drag = 0;
  // Shares out the push between two dynamic bodies that meet; above 0.
  float mass = 1;

  // Units per second in x and y; z is ignored. Kept while the object is
  // inactive, so a reactivated body resumes with the velocity it had.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v) { velocity_ = {v.x, v.y, 0}; }
  bool isDynamic() const { return !isKinematic; }

  Rigidbody() = default;
  ~Rigidbody() override;

 protected:
  void enabled() override;
  void disabled() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  Vec3 velocity_;
  PhysicsWorld* world_ = nullptr;  // set while registered with the physics step
  std::size_t slot_ = 0;
};

}  // namespace engine
