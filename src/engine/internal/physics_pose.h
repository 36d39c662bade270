#pragma once
// World poses for the physics step: one walk up the hierarchy per collider,
// and moving a body by a world-space step without the round trip through
// its world position.
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine::physics_pose {

inline bool isIdentity(const Quat& q) { return q.x == 0 && q.y == 0 && q.z == 0; }

// World position, rotation and scale in one walk up the hierarchy (the
// transform's own accessors walk it once each); unrotated, unscaled parents
// such as the pool cost no quaternion work.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

// A transform's world pose from its parent's.
inline Pose childPose(const Pose& up, const Transform& t) {
  Pose p;
  const Vec3 scaled = Vec3::scale(up.scale, t.localPosition());
  p.position = up.position + (isIdentity(up.rotation) ? scaled : up.rotation.rotate(scaled));
  p.rotation = isIdentity(up.rotation) ? t.localRotation() : up.rotation * t.localRotation();
  p.scale = Vec3::scale(up.scale, t.localScale());
  return p;
}

inline Pose worldPose(const Transform& t) {
  const Transform* parent = t.parent();
  if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
  return childPose(worldPose(*parent), t);
}

// The world pose of the last parent asked about, kept while nothing up its
// chain changes: a step visits many siblings (the pool's copies) in a row.
class ParentPoses {
 public:
  // The largest change stamp up the chain of `t`, its parent's included.
  static std::uint64_t stampOf(const Transform& t, std::uint64_t& parentStamp) {
    parentStamp = t.parent() ? t.parent()->chainStamp() : 0;
    return std::max(parentStamp, t.changeStamp());
  }
  // The pose of `t`, given its parent's chain stamp from stampOf().
  Pose poseOf(const Transform& t, std::uint64_t parentStamp) {
    const Transform* parent = t.parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    if (parent != parent_ || parentStamp != stamp_) {
      parent_ = parent;
      stamp_ = parentStamp;
      pose_ = worldPose(*parent);
    }
    return childPose(pose_, t);
  }

 private:
  const Transform* parent_ = nullptr;
  std::uint64_t stamp_ = 0;
  Pose pose_;
};

// Whether a parent is a plain translation (as the pool is): then a world
// step is the same local step. Remembers the last root parent asked about,
// since a step visits many siblings in a row.
class ParentCheck {
 public:
  bool isPlain(const Transform& parent) {
    if (&parent == root_) return rootPlain_;
    const Pose up = worldPose(parent);
    const bool plain = isIdentity(up.rotation) && up.scale == Vec3{1, 1, 1};
    if (!parent.parent()) {
      root_ = &parent;
      rootPlain_ = plain;
    }
    return plain;
  }
  void forget(const Transform& moved) {
    if (&moved == root_) root_ = nullptr;
  }

 private:
  const Transform* root_ = nullptr;
  bool rootPlain_ = false;
};

// Moves transforms by world-space steps without the round trip through
// their world positions. Each move draws its stamp from the world's pose
// clock, as the transform's own setter does, in the same order, but without
// reaching the clock through every transform's object: the step moves
// thousands of transforms that all share one world.
class Mover {
 public:
  explicit Mover(World& world) : world_(world) {}

  void moveBy(Transform& t, float dx, float dy) {
    assert(&t.object().world() == &world_ && "a transform of another world");
    parents_.forget(t);
    const Transform* parent = t.parent();
    if (!parent || parents_.isPlain(*parent)) {
      t.localPosition_.x += dx;
      t.localPosition_.y += dy;
      t.changes_ = world_.nextPoseStamp();
      return;
    }
    Vec3 p = t.position();
    p.x += dx;
    p.y += dy;
    t.setPosition(p);
  }

  // Where the fields the step reads of a transform begin and end.
  static const void* poseBegin(const Transform& t) { return &t.parent_; }
  static const void* poseEnd(const Transform& t) { return &t.localScale_ + 1; }

 private:
  World& world_;
  ParentCheck parents_;
};

}  // namespace engine::physics_pose
