#pragma once
// Scrolls the belt's texture while a level is played (the start of a level
// enables it). Offsets grow without wrapping, in texture units per second.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/render.h"

class BeltAnim : public engine::Component {
  SB_COMPONENT(BeltAnim)
 public:
  float speedX = 0.1f;
  float speedY = 0.1f;
  float curX = 0;
  float curY = 0;

 protected:
  void started() override;
  void physicsTick() override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;  // taken at start
};
