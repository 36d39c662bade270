#pragma once
// Keeps the average frame rate since start (frames over game seconds,
// truncated). The label is authored but not written.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/ui.h"

class FPSDisplay : public engine::Component {
  SB_COMPONENT(FPSDisplay)
 public:
  int avgFrameRate = 0;
  engine::Ref<engine::Label> display_Text;

 protected:
  void tick() override;
};
