#pragma once
// Position, rotation and scale relative to a parent, and the parent/children
// links of the hierarchy. Owned by its SceneObject; links are non-owning.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

class SceneObject;
namespace physics_pose {
class Mover;
}

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;  // nullptr when out of range
  // Index among the parent's children (or among the roots of its scene).
  int siblingIndex() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  Vec3 position() const;  // world space
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return rotation().toEuler(); }
  void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const;

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;

  // The world's pose clock at this transform's last change of local pose or
  // parent. The largest stamp up the hierarchy tells a cache of the world
  // pose whether it still holds.
  std::uint64_t changeStamp() const { return changes_; }
  // The largest stamp of this transform and its parents.
  std::uint64_t chainStamp() const {
    std::uint64_t stamp = changes_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp < t->changes_ ? t->changes_ : stamp;
    return stamp;
  }

  // Re-parents keeping the world position when asked (the engine's default).
  void setParent(Transform* parent, bool keepWorldPosition = true);

 private:
  friend class SceneObject;
  friend class World;
  friend class physics_pose::Mover;
  void touched();
  SceneObject& owner_;
  // What a step over thousands of transforms reads, side by side.
  Transform* parent_ = nullptr;
  std::uint64_t changes_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
};

}  // namespace engine
