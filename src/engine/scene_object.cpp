/*
 * Keeps an object's own texts and listener, and passes activation and component attachment on to
 * the World. Name, tag and content id are pointers into the world's shared texts, so setting one
 * only swaps a pointer. The listener is called only while its owner's lifetime token has not
 * expired.
 */
#include "engine/scene_object.h"

#include <utility>

#include "engine/component.h"
#include "engine/reflect_table.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::uint64_t uid, std::string name)
    : world_(world),
      uid_(uid),
      name_(&world.sharedText(name)),
      tag_(&world.sharedText("Untagged")),
      contentId_(&world.sharedText("")),
      transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return world_.engine(); }

void SceneObject::setActive(bool active) { world_.setActive(*this, active); }

void SceneObject::setTag(std::string_view tag) { tag_ = &world_.sharedText(tag); }

void SceneObject::setName(std::string name) {
  if (!listener_ || listenerAlive_.expired()) {
    name_ = &world_.sharedText(name);
    return;
  }
  // Equal texts share one address, so comparing pointers is enough to skip the callback when the
  // name did not change.
  const std::string* old = std::exchange(name_, &world_.sharedText(name));
  if (old != name_) listener_->renamed(*this, *old);
}

void SceneObject::setActivityListener(ActivityListener* listener, const Lifetime& owner) {
  listener_ = listener;
  listenerAlive_ = listener ? owner.lifetimeToken() : LifetimeToken{};
}

void SceneObject::tellActivity() {
  if (listener_ && !listenerAlive_.expired()) listener_->activityChanged(*this);
}

Component* SceneObject::getComponentByType(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type().name() == typeName) return c.get();
  return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  // The reference is taken first because the move leaves component empty.
  Component& ref = *component;
  world_.attachComponent(*this, std::move(component));
  return ref;
}

}  // namespace engine
