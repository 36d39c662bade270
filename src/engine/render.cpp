#include "engine/render.h"

#include "engine/world.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
}
SB_REGISTER_COMPONENT(Camera)

Camera* Camera::main(const World& world) {
  Camera* found = nullptr;
  world.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || !o.compareTag("MainCamera")) return true;
    if (auto* c = o.getComponent<Camera>(); c && c->isEnabled()) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace engine
