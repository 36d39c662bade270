#pragma once
// The fixed-step physics of the x–y plane (see engine/physics.h for the
// contact rules). Made on first use by the first Rigidbody or Collider that
// is enabled, and advanced by the engine in frame step 4 after every
// component's physicsTick.
//
// Each step: integrate the bodies, take the outline of every collider whose
// transform (or a parent's) changed, find overlapping pairs (sort-and-sweep
// along x, Box2D's narrow-phase tests), push solid dynamic bodies out, then
// report the pairs that began touching, in a fixed order (so seeded runs
// repeat exactly).
//
// Colliders sit in lanes, one per negative collision group and one for all
// the others, each kept in order of low x. Pairs are swept within the open
// lane and between every two lanes, never within a negative lane: the belt's
// items, all in one group, are never visited pairwise. Joining and leaving
// cost the same however many colliders there are; a leaver's place is
// cleared in the next step's single pass over each lane.
//
// At scale the step is bound by memory, not arithmetic: the passes over the
// bodies and the colliders ask for their scattered blocks a few ahead, and
// the sort and the sweeps read a packed array of each slot's extent along x.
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

namespace physics_pose {
class ParentPoses;
}
class Collider;
class Engine;
class Rigidbody;
class SceneObject;
class Transform;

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

  std::size_t colliderCount() const { return live_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  // Pairs touching after the last step.
  std::size_t touchingCount() const;

 private:
  struct Entry;
  struct Touch;
  struct Lane {
    int group = 0;                     // the negative group, or 0 for every other collider
    std::vector<std::uint32_t> order;  // slots by the low x of their bounds
    std::size_t placed = 0;            // the first entries, sorted at the last step; then newcomers
  };
  void integrate(float dt);
  void refresh(Entry& e, physics_pose::ParentPoses& poses);
  std::uint32_t laneFor(int group);
  void sortLanes();
  void findTouching();
  void sweepWithin(const Lane& lane);
  void sweepBetween(const Lane& first, const Lane& second);
  void test(std::uint32_t slotA, std::uint32_t slotB);
  void pushApart();
  void report();
  void relink(const SceneObject& object);

  Engine& engine_;
  std::vector<Entry> entries_;  // slot = index; a free slot has no collider
  // What the sort and the sweeps read of every slot, packed apart from the
  // entries: they visit the slots in order along x, all over the entries.
  static constexpr std::uint32_t kGone = ~std::uint32_t{0};
  struct SortKey {
    float lowX = 0, highX = 0;   // the bounds along x
    std::uint32_t lane = kGone;  // the entry's lane; kGone for a free slot
  };
  std::vector<SortKey> keys_;
  std::vector<std::uint32_t> freeSlots_;
  // Slots left since the last step: reused only once the lanes have let go of them.
  std::vector<std::uint32_t> leftSlots_;
  std::vector<Lane> lanes_;            // lane 0 is the open one
  std::vector<std::uint32_t> merged_;  // room for merging newcomers into a lane
  std::size_t live_ = 0;
  struct Body {
    Rigidbody* body;
    Transform* transform;  // the body's own, kept here so the step need not reach it through the object
  };
  std::vector<Body> bodies_;
  std::vector<Touch> touching_;                                    // this step's touching pairs, by serials
  std::vector<std::pair<std::uint64_t, std::uint64_t>> previous_;  // last step's, sorted
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
