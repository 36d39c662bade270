/*
 * Sends Clip to the live SoundManager when a collider tagged "Smasher" enters; other tags are
 * ignored, and without a manager nothing plays.
 */
#include "gameplay/OnTriggerSound.h"

#include "audio/SoundManager.h"
#include "engine/reflect_table.h"

void OnTriggerSound::describe(engine::TypeBuilder<OnTriggerSound>& t) { t.field("Clip", &OnTriggerSound::Clip); }
SB_REGISTER_COMPONENT(OnTriggerSound)

void OnTriggerSound::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Smasher")) return;
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(Clip, 1.0f);
}
