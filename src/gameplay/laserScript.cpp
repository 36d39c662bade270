/*
 * Keeps a line renderer stretched between two scene objects: started looks the renderer up and
 * sets its width, and tick copies both positions into points 0 and 1.
 */
#include "gameplay/laserScript.h"

#include "engine/reflect_table.h"

void laserScript::describe(engine::TypeBuilder<laserScript>& t) {
  t.field("startPoint", &laserScript::startPoint).field("endPoint", &laserScript::endPoint).field("laserLine", &laserScript::laserLine);
}
SB_REGISTER_COMPONENT(laserScript)

void laserScript::started() {
  // The search result replaces a laserLine set beforehand.
  laserLine.reset(object().getComponentInChildren<engine::LineRenderer>());
  if (engine::LineRenderer* line = laserLine.get()) {
    line->startWidth = 0.2f;
    line->endWidth = 0.2f;
  }
}

void laserScript::tick() {
  engine::LineRenderer* line = laserLine.get();
  if (!line) return;
  // A missing end object leaves its point as it was.
  if (engine::SceneObject* a = startPoint.get()) line->SetPosition(0, a->transform().position());
  if (engine::SceneObject* b = endPoint.get()) line->SetPosition(1, b->transform().position());
}
