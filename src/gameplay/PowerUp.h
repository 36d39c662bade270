#pragma once
// A marker on the power-up effects; it does nothing.
#include "engine/component.h"
#include "engine/reflect.h"

class PowerUp : public engine::Component {
  SB_COMPONENT(PowerUp)
};
