#pragma once
// The splash wait: `videotime` seconds after its scene starts, loads the
// scene named "menu".
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/routine.h"

class LoadTheScene : public engine::Component {
  SB_COMPONENT(LoadTheScene)
 public:
  float videotime = 0;  // seconds of game time

  engine::Routine waitTosplash();

 protected:
  void started() override;
};
