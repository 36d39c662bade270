#pragma once
// The character shop: browse the characters in a showroom, buy with coins,
// choose who plays. The last created is `instance`.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class Shop : public engine::Component {
  SB_COMPONENT(Shop)
 public:
  static engine::Ref<Shop> instance;

 protected:
  void created() override;
};
