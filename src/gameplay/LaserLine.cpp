/*
 * Finds a line renderer at start and on each tick moves its two ends to the markers' current
 * positions, so the line follows them.
 */
#include "gameplay/LaserLine.h"

#include "engine/reflect_table.h"

void LaserLine::describe(engine::TypeBuilder<LaserLine>& t) {
  t.field("startPoint", &LaserLine::startPoint)
      .field("endPoint", &LaserLine::endPoint)
      .field("laserLine", &LaserLine::laserLine);
}
SB_REGISTER_COMPONENT_AS(LaserLine, "laserScript")

void LaserLine::started() {
  // The search result replaces any authored reference; if it finds none, tick does nothing.
  laserLine.reset(object().getComponentInChildren<engine::LineRenderer>());
  if (engine::LineRenderer* line = laserLine.get()) {
    line->startWidth = 0.2f;
    line->endWidth = 0.2f;
  }
}

void LaserLine::tick() {
  engine::LineRenderer* line = laserLine.get();
  if (!line) return;
  // An unset marker leaves its end of the line where it was.
  if (engine::SceneObject* a = startPoint.get()) line->SetPosition(0, a->transform().position());
  if (engine::SceneObject* b = endPoint.get()) line->SetPosition(1, b->transform().position());
}
