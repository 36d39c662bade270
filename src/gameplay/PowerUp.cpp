#include "gameplay/PowerUp.h"

void PowerUp::describe(engine::TypeBuilder<PowerUp>&) {}
SB_REGISTER_COMPONENT(PowerUp)
