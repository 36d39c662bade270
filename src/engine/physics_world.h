#pragma once
// The fixed-step physics of the x–y plane (see engine/physics.h for the
// contact rules). Made on first use by the first Rigidbody or Collider that
// is enabled, and advanced by the engine in frame step 4 after every
// component's physicsTick.
//
// Each step: integrate the bodies, take every collider's outline from its
// transform, find overlapping pairs (sort-and-sweep along x, Box2D's
// narrow-phase tests), push solid dynamic bodies out, then report the pairs
// that began touching, in a fixed order (so seeded runs repeat exactly).
//
// Box2D's world solver is not used: it runs one timed island per body, which
// costs far more than a belt of sensors needs; the shapes, bounds and
// manifolds are Box2D's.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/frame_system.h"
#include "engine/math.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class SceneObject;

class PhysicsWorld : public FrameSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's physics world, made and registered on first use.
  static PhysicsWorld& of(Engine& engine);

  Vec2 gravity{0, -9.81f};  // applies to dynamic bodies that useGravity

  void fixedStep(float dtSeconds) override;

  // Registration, driven by the components' enable and disable hooks.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);

  std::size_t colliderCount() const;
  std::size_t bodyCount() const { return bodies_.size(); }
  // Pairs touching after the last step.
  std::size_t touchingCount() const;

 private:
  struct Entry;
  struct Touch;
  void integrate(float dt);
  void refresh(Entry& e);
  void sortByLowX();
  void findTouching();
  void pushApart();
  void report();
  void relink(const SceneObject& object);

  Engine& engine_;
  std::vector<Entry> entries_;        // one per collider in the world; slot = index
  std::vector<std::uint32_t> order_;  // slots by the low x of their bounds, re-sorted each step
  std::vector<Rigidbody*> bodies_;
  std::vector<Touch> touching_;  // this step's touching pairs, by serials
  std::vector<std::pair<std::uint64_t, std::uint64_t>> previous_;  // last step's, sorted
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
