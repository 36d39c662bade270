#pragma once
// Keeps a line drawn between two markers, 0.2 units wide.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/render.h"

class LaserLine : public engine::Component {
  SB_COMPONENT(LaserLine)
 public:
  engine::Ref<engine::SceneObject> startPoint;
  engine::Ref<engine::SceneObject> endPoint;
  engine::Ref<engine::LineRenderer> laserLine;  // the first line on its object or children, taken at start

 protected:
  void started() override;
  void tick() override;
};
