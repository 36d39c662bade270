/*
 * Starts one routine when the component starts; videotime is read as the wait begins, so a later
 * change does not alter it.
 */
#include "frontend/LoadTheScene.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void LoadTheScene::describe(engine::TypeBuilder<LoadTheScene>& t) { t.field("videotime", &LoadTheScene::videotime); }
SB_REGISTER_COMPONENT(LoadTheScene)

void LoadTheScene::started() { startRoutine(waitTosplash()); }

engine::Routine LoadTheScene::waitTosplash() {
  co_await engine::seconds(videotime);
  engine().loadScene("menu");
}
