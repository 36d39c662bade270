#include "flow/UIManager.h"

#include "audio/SoundManager.h"
#include "engine/animator.h"
#include "gameplay/GamePlayManager.h"

engine::Ref<UIManager> UIManager::Instance;

void UIManager::describe(engine::TypeBuilder<UIManager>& t) {
  t.field("Score", &UIManager::Score)
      .field("StartScoreBoost", &UIManager::StartScoreBoost)
      .field("LevelFailPage", &UIManager::LevelFailPage)
      .field("UnlockedPopupPage", &UIManager::UnlockedPopupPage)
      .staticField("Instance", &UIManager::Instance)
      .method("UpdateScoreLbl", &UIManager::UpdateScoreLbl)
      .method("UpdateCoins", &UIManager::UpdateCoins)
      .method("CheckPowerUp", &UIManager::CheckPowerUp)
      .method("LevelCompleted", &UIManager::LevelCompleted)
      .method("LevelFailed", &UIManager::LevelFailed)
      .method("InvokeUnlock", &UIManager::InvokeUnlock)
      .method("CheckUnlock", &UIManager::CheckUnlock);
}
SB_REGISTER_COMPONENT(UIManager)

void UIManager::created() { Instance.reset(this); }

// The flow work draws the label, the coin text and the power-up button.
void UIManager::UpdateScoreLbl() {}
void UIManager::UpdateCoins() {}
void UIManager::CheckPowerUp() {}

// Until the completion sequence lands, completing only stops play.
void UIManager::LevelCompleted() {
  if (SoundManager* s = SoundManager::instance.get()) s->StopMusic();
  if (GamePlayManager* g = GamePlayManager::Instance.get()) g->gamestarted = false;
}

// Until the continue offer and the game-over page land, failing stops play
// and the stream of items, as the offer's first step will.
void UIManager::LevelFailed() {
  if (SoundManager* s = SoundManager::instance.get()) s->StopMusic();
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (!g) return;
  if (engine::Animator* anim = g->PlayerAnim.get()) anim->SetBool("Hit", false);
  g->gamestarted = false;
  g->cancelCalls();
}

void UIManager::InvokeUnlock() { callLater("CheckUnlock", 1.0f); }

// The flow work adds the sounds and the reward picture.
void UIManager::CheckUnlock() {
  if (engine::SceneObject* page = UnlockedPopupPage.get()) page->setActive(true);
}
