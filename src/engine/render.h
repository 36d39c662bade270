#pragma once
// World-side rendering data. Backends draw it; headless runs only keep it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class World;

class Camera : public Component {
  SB_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  int depth = 0;  // drawing order among cameras
  // The first active, enabled camera tagged "MainCamera", else null.
  static Camera* main(const World& world);
};

}  // namespace engine
