/*
 * Keeps the mode in the component and copies it to the camera at creation and on each set once
 * awake; a value set earlier waits for created().
 */
#include "gameplay/CameraDepthTextureMode.h"

#include "engine/reflect_table.h"

void CameraDepthTextureMode::describe(engine::TypeBuilder<CameraDepthTextureMode>& t) {
  t.property("depthTextureMode", &CameraDepthTextureMode::depthTextureMode, &CameraDepthTextureMode::setDepthTextureMode);
}
SB_REGISTER_COMPONENT(CameraDepthTextureMode)

void CameraDepthTextureMode::setDepthTextureMode(engine::DepthTextureMode mode) {
  mode_ = mode;
  if (isAwake()) apply();
}

void CameraDepthTextureMode::created() { apply(); }

void CameraDepthTextureMode::apply() {
  if (auto* camera = getComponent<engine::Camera>()) camera->depthTextureMode = mode_;
}
