#pragma once
// Sets which depth textures the camera on its object renders: at creation,
// and again whenever the value is changed (the driver's set goes through the
// setter). Without a camera it does nothing.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/render.h"

class CameraDepthTextureMode : public engine::Component {
  SB_COMPONENT(CameraDepthTextureMode)
 public:
  engine::DepthTextureMode depthTextureMode() const { return mode_; }
  void setDepthTextureMode(engine::DepthTextureMode mode);

 protected:
  void created() override;

 private:
  void apply();
  engine::DepthTextureMode mode_ = engine::DepthTextureMode::None;
};
