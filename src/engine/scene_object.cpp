#include "engine/scene_object.h"

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::uint64_t uid, std::string name)
    : world_(world), uid_(uid), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return world_.engine(); }

void SceneObject::setActive(bool active) { world_.setActive(*this, active); }

Component* SceneObject::getComponentByType(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type().name() == typeName) return c.get();
  return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  world_.attachComponent(*this, std::move(component));
  return ref;
}

}  // namespace engine
