#include "shop/CheckClaimButton.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "flow/UIManager.h"
#include "motion/TweenScale.h"
#include "shop/FreeRewards.h"
#include "shop/MoveCoins.h"
#include "state/GameManager.h"

engine::Ref<CheckClaimButton> CheckClaimButton::Instance;

namespace {

void enableTweenScale(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get())
    if (TweenScale* t = o->getComponent<TweenScale>()) t->setEnabled(true);
}

void playClip(const engine::AudioClip* UIManager::*clip) {
  SoundManager* s = SoundManager::instance.get();
  UIManager* ui = UIManager::Instance.get();
  if (s && ui) s->PlaySingle(ui->*clip, 1.0f);
}

}  // namespace

void CheckClaimButton::describe(engine::TypeBuilder<CheckClaimButton>& t) {
  t.field("AllCoins", &CheckClaimButton::AllCoins)
      .field("Target", &CheckClaimButton::Target)
      .field("TotalCoins", &CheckClaimButton::TotalCoins)
      .field("Star1", &CheckClaimButton::Star1)
      .field("Star2", &CheckClaimButton::Star2)
      .field("Star3", &CheckClaimButton::Star3)
      .field("ClaimButton", &CheckClaimButton::ClaimButton)
      .field("ClaimPage", &CheckClaimButton::ClaimPage)
      .staticField("Instance", &CheckClaimButton::Instance)
      .method("CheckBronze", &CheckClaimButton::CheckBronze)
      .method("ClaimButtonAction", &CheckClaimButton::ClaimButtonAction)
      .method("InvokeClaimPage", &CheckClaimButton::InvokeClaimPage)
      .method("InvokeCoinOff", &CheckClaimButton::InvokeCoinOff);
}
SB_REGISTER_COMPONENT(CheckClaimButton)

void CheckClaimButton::created() { Instance.reset(this); }

void CheckClaimButton::started() {
  if (engine::Label* l = TotalCoins.get()) l->text = std::to_string(GameManager::TotalCoins());
  if (engine::SceneObject* c = ClaimButton.get()) c->setActive(false);
}

void CheckClaimButton::CheckBronze(int Count) {
  switch (Count) {
    case 1: return enableTweenScale(Star1);
    case 2: return enableTweenScale(Star2);
    case 3: return enableTweenScale(Star3);
    default: return;
  }
}

void CheckClaimButton::ClaimButtonAction() {
  playClip(&UIManager::ButtonClick);
  FreeRewards::ClickCount = 0;
  if (engine::SceneObject* page = ClaimPage.get())
    if (TweenScale* t = page->getComponent<TweenScale>()) t->setEnabled(true);
  GameManager::Bronze(0);
  callLater("InvokeClaimPage", 1.0f);
}

void CheckClaimButton::InvokeClaimPage() {
  if (engine::SceneObject* page = ClaimPage.get()) page->setActive(false);
}

void CheckClaimButton::MoveCoins(int amount, engine::Vec3 pos) {
  ::MoveCoins::Fly(*this, AllCoins, Target, amount, pos);
}

void CheckClaimButton::InvokeCoinOff() { ::MoveCoins::Hide(AllCoins); }
