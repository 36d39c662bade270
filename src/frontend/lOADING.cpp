/*
 * Steps a bar and caption on a fixed timer, then asks for the next scene; the figures do not
 * reflect real loading work.
 */
#include "frontend/lOADING.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect_table.h"

void lOADING::describe(engine::TypeBuilder<lOADING>& t) {
  t.field("FillImage", &lOADING::FillImage).field("LoadingText", &lOADING::LoadingText);
}
SB_REGISTER_COMPONENT(lOADING)

void lOADING::started() { startRoutine(Load()); }

engine::Routine lOADING::Load() {
  float p = 0;
  while (p <= 1) {
    show(p, static_cast<int>(p * 100));  // truncated toward zero
    co_await engine::seconds(0.2f);
    p += 0.1f;
  }
  // Needed because the last pass of the loop shows 90; it runs just before the load.
  show(1, 100);
  engine().loadScene(2);
}

void lOADING::show(float fill, int percent) {
  if (engine::Image* image = FillImage.get()) image->setFillAmount(fill);
  if (engine::Label* label = LoadingText.get()) label->text = std::to_string(percent) + "%";
}
