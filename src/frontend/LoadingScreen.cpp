/*
 * Shows progress driven purely by a timer; nothing is measured, and the scene load is requested
 * only after the loop has finished.
 */
#include "frontend/LoadingScreen.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect_table.h"

void LoadingScreen::describe(engine::TypeBuilder<LoadingScreen>& t) {
  t.field("FillImage", &LoadingScreen::FillImage).field("LoadingText", &LoadingScreen::LoadingText);
}
SB_REGISTER_COMPONENT_AS(LoadingScreen, "lOADING")

void LoadingScreen::started() { startRoutine(Load()); }

engine::Routine LoadingScreen::Load() {
  float p = 0;
  while (p <= 1) {
    show(p, static_cast<int>(p * 100));  // truncated toward zero
    co_await engine::seconds(0.2f);
    p += 0.1f;
  }
  // The loop never draws a full bar, because the tenth sum is already past 1, so the end state is
  // set here.
  show(1, 100);
  engine().loadScene(2);
}

void LoadingScreen::show(float fill, int percent) {
  if (engine::Image* image = FillImage.get()) image->setFillAmount(fill);
  if (engine::Label* label = LoadingText.get()) label->text = std::to_string(percent) + "%";
}
