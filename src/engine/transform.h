#pragma once
// Position, rotation and scale relative to a parent, and the parent/children
// links of the hierarchy. Owned by its SceneObject; links are non-owning.
#include <vector>

#include "engine/math.h"

namespace engine {

class SceneObject;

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
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) { localRotation_ = q; }
  Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
  void setLocalEulerAngles(const Vec3& e) { localRotation_ = Quat::euler(e); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) { localScale_ = s; }

  Vec3 position() const;  // world space
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return rotation().toEuler(); }
  void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const;

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;

  // Re-parents keeping the world position when asked (the engine's default).
  void setParent(Transform* parent, bool keepWorldPosition = true);

 private:
  friend class SceneObject;
  friend class World;
  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
