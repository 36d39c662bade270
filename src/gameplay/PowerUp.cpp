/*
 * Registers an empty component, with no fields or methods described.
 */
#include "gameplay/PowerUp.h"

#include "engine/reflect_table.h"

void PowerUp::describe(engine::TypeBuilder<PowerUp>&) {}
SB_REGISTER_COMPONENT(PowerUp)
