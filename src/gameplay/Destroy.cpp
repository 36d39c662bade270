/*
 * Switches its object off, without deleting it, on a collision with something tagged
 * "DestroyPoint".
 */
#include "gameplay/Destroy.h"

#include "engine/reflect_table.h"

void Destroy::describe(engine::TypeBuilder<Destroy>&) {}
SB_REGISTER_COMPONENT(Destroy)

void Destroy::collisionEntered(engine::Collision& collision) {
  if (collision.gameObject().compareTag("DestroyPoint")) object().setActive(false);
}
