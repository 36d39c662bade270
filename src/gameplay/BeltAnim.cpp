/*
 * Moves a texture offset at each physics step, using the offset found at start as its origin.
 * Without a MeshRenderer the numbers still advance but nothing is drawn from them.
 */
#include "gameplay/BeltAnim.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/render.h"

namespace {
const std::string kMainTexture = "_MainTex";
}

void BeltAnim::describe(engine::TypeBuilder<BeltAnim>& t) {
  t.field("speedX", &BeltAnim::speedX).field("speedY", &BeltAnim::speedY).field("curX", &BeltAnim::curX).field("curY", &BeltAnim::curY);
}
SB_REGISTER_COMPONENT(BeltAnim)

void BeltAnim::started() {
  renderer_.reset(getComponent<engine::MeshRenderer>());
  if (engine::MeshRenderer* mr = renderer_.get()) {
    // Continues from the material's own offset, replacing authored curX and curY, so the texture
    // does not jump on the first step.
    const engine::Vec2 at = mr->editableMaterial().textureOffset(kMainTexture);
    curX = at.x;
    curY = at.y;
  }
}

void BeltAnim::physicsTick() {
  const float dt = engine().time().fixedDeltaTime;
  curX += dt * speedX;
  curY += dt * speedY;
  if (engine::MeshRenderer* mr = renderer_.get()) mr->editableMaterial().setTextureOffset(kMainTexture, {curX, curY});
}
