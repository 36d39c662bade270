#pragma once
// Gives its camera a companion that draws the scene's normals into an
// offscreen texture, published as the shader input "_CameraNormalsTexture".
// The companion is a child object "Normals camera" with a copy of the main
// camera's settings, the replacement shader selected by the tag
// "RenderType", and a drawing order one below the main camera's.
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/render.h"

class NormalsReplacementShader : public engine::Component {
  SB_COMPONENT(NormalsReplacementShader)
 public:
  std::string normalsShader;           // authored: the replacement shader's name
  engine::RenderTexture renderTexture;  // made at start
  engine::Ref<engine::Camera> camera;  // made at start

 protected:
  void started() override;
};
