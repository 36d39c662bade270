/*
 * Converts between local and world poses by recursing up the parent chain; only the local pose is
 * stored, so a world read costs more the deeper the object sits. Each pose setter ends in
 * touched(), which takes a new stamp from the world. Re-parenting is left to the World.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else {
    for (SceneObject* r : owner_.world().rootsOf(owner_.scene())) roots.push_back(&r->transform());
    list = &roots;
  }
  auto it = std::find(list->begin(), list->end(), this);
  // Gives -1 when the object is missing from the list searched.
  return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

// Children are not stamped when a parent moves, so a cached world pose has to be checked against
// chainStamp, not changeStamp.
void Transform::touched() { changes_ = owner_.world().nextPoseStamp(); }

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touched();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = q;
  touched();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touched();
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  touched();
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(const Quat& world) {
  localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
  touched();
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return position() + rotation().rotate(Vec3::scale(lossyScale(), local));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  // Undoes transformPoint in reverse order: position, rotation, then scale. With position x 10,
  // scale 2 and no rotation, world x 14 gives (14 - 10) / 2 = 2.
  const Vec3 unrotated = rotation().inverse().rotate(world - position());
  const Vec3 s = lossyScale();
  // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float v, float d) { return d == 0 ? 0.f : v / d; };
  return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::setParent(Transform* parent, bool keepWorldPosition) {
  owner_.world().reparent(owner_, parent ? &parent->object() : nullptr, keepWorldPosition);
}

}  // namespace engine
