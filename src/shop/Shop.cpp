#include "shop/Shop.h"

engine::Ref<Shop> Shop::instance;

void Shop::describe(engine::TypeBuilder<Shop>&) {}
SB_REGISTER_COMPONENT(Shop)

void Shop::created() { instance.reset(this); }
