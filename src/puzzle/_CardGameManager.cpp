/*
 * Publishes the puzzle's manager through `Instance` on creation and exposes `cardLeft` by name to
 * reflection.
 */
#include "puzzle/_CardGameManager.h"

engine::Ref<_CardGameManager> _CardGameManager::Instance;

void _CardGameManager::describe(engine::TypeBuilder<_CardGameManager>& t) { t.field("cardLeft", &_CardGameManager::cardLeft); }
SB_REGISTER_COMPONENT(_CardGameManager)

void _CardGameManager::created() { Instance.reset(this); }
