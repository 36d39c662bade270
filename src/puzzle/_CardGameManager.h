#pragma once
// The card-matching bonus puzzle's manager. The countdown that times the
// puzzle reads `Instance->cardLeft`; the rest of the class is built with the
// puzzle itself.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class _CardGameManager : public engine::Component {
  SB_COMPONENT(_CardGameManager)
 public:
  static engine::Ref<_CardGameManager> Instance;

  int cardLeft = 0;  // cards not yet matched

 protected:
  void created() override;
};
