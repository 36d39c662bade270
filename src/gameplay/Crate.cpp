/*
 * Adds one to a running count each time a collider tagged "Smasher" enters the trigger, and logs
 * the new total at debug level.
 */
#include "gameplay/Crate.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void Crate::describe(engine::TypeBuilder<Crate>& t) { t.field("HitCount", &Crate::HitCount); }
SB_REGISTER_COMPONENT(Crate)

void Crate::started() { HitCount = 0; }

void Crate::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Smasher")) return;
  HitCount += 1;
  engine().log().debug(std::to_string(HitCount));
}
