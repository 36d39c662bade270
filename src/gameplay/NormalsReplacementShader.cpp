/*
 * Sets up a second camera once, at start: it names and sizes a texture, publishes it, then builds
 * a child camera that renders into it. Without a camera on the object it logs and makes nothing.
 */
#include "gameplay/NormalsReplacementShader.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void NormalsReplacementShader::describe(engine::TypeBuilder<NormalsReplacementShader>& t) {
  t.field("normalsShader", &NormalsReplacementShader::normalsShader)
      .field("renderTexture", &NormalsReplacementShader::renderTexture)
      .field("camera", &NormalsReplacementShader::camera);
}
SB_REGISTER_COMPONENT(NormalsReplacementShader)

void NormalsReplacementShader::started() {
  engine::Camera* main = getComponent<engine::Camera>();
  if (!main) {
    engine().log().write("NormalsReplacementShader on \"" + object().name() + "\": the object has no Camera");
    return;
  }
  // The uid keeps texture names apart between objects. The size is read only here, so a later
  // change of the camera's pixel size does not reach it.
  renderTexture = {"NormalsTexture" + std::to_string(object().uid()), main->pixelWidth, main->pixelHeight, 24};
  engine::ShaderGlobals::findOrAdd(object()).SetGlobalTexture("_CameraNormalsTexture", renderTexture);

  engine::World& world = engine().world();
  engine::SceneObject& holder = world.createObject("Normals camera", *object().scene(), &object());
  auto& normals = holder.addComponent<engine::Camera>();
  // Copied first, so the settings below override the main camera's values.
  normals.CopyFrom(*main);
  normals.targetTexture = renderTexture.name;
  normals.replacementShader = normalsShader;
  normals.replacementTag = "RenderType";
  normals.depth = main->depth - 1;
  world.awaken(holder);
  camera.reset(&normals);
}
