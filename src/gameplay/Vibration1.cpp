/*
 * Starts and ends a timed stun through state held on the live GamePlayManager. triggerEntered
 * switches on the animator's "Vibrate" flag, the current player's effect and isstunned, then
 * schedules TurnStunnedEffectOff. That call reverses all three.
 */
#include "gameplay/Vibration1.h"

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "state/GameManager.h"

void Vibration1::describe(engine::TypeBuilder<Vibration1>& t) {
  t.field("isStone", &Vibration1::isStone)
      .field("isRotten", &Vibration1::isRotten)
      .method("TurnStunnedEffectOff", &Vibration1::TurnStunnedEffectOff);
}
SB_REGISTER_COMPONENT(Vibration1)

namespace {
engine::SceneObject* stunEffect(const GamePlayManager& g) {
  const int at = GameManager::CurrentPlayer();
  // The negative test comes first, since casting -1 to size_t gives a huge number; with 3 effects,
  // players 0 to 2 are looked up and others get null.
  if (at < 0 || static_cast<std::size_t>(at) >= g.StunnedEffect.size()) return nullptr;
  return g.StunnedEffect[static_cast<std::size_t>(at)].get();
}
}  // namespace

void Vibration1::triggerEntered(engine::Collider& other) {
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (!g || g->PowerUp) return;
  if (!other.object().compareTag("Smasher")) return;
  if (isRotten)
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(g->Yuck, 1.0f);
  engine::Animator* anim = g->PlayerAnim.get();
  if (anim) anim->SetBool("Vibrate", true);
  if (engine::SceneObject* effect = stunEffect(*g)) effect->setActive(true);
  engine().app().vibrate();
  g->isstunned = true;
  if (anim) anim->SetBool("Hit", false);
  callLater(&Vibration1::TurnStunnedEffectOff, 0.6f);
}

void Vibration1::TurnStunnedEffectOff() {
  // The manager is fetched again, as it may have gone during the delay.
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (!g) return;
  if (engine::SceneObject* effect = stunEffect(*g)) effect->setActive(false);
  g->isstunned = false;
  if (engine::Animator* anim = g->PlayerAnim.get()) anim->SetBool("Vibrate", false);
}
