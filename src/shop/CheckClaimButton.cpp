/*
 * Carries one set of prizes from the first press to the claim. A FreeRewards press arrives as
 * prizeOpened and pops a star, a reveal arrives as prizePaid, which refreshes the wallet text and
 * flies coins, and the third press arrives as offerClaim. Claiming settles reveals still pending,
 * zeroes the counters and leaves InvokeClaimPage to hide the page. Progress is shared with
 * FreeRewards through its static ClickCount and the stored kPaidKey.
 */
#include "shop/CheckClaimButton.h"

#include <algorithm>
#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "motion/TweenScale.h"
#include "shop/FreeRewards.h"
#include "shop/MenuScreen.h"
#include "shop/MoveCoins.h"
#include "state/GameManager.h"

engine::Ref<CheckClaimButton> CheckClaimButton::Instance;

namespace {

void enableTweenScale(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get())
    if (TweenScale* t = o->getComponent<TweenScale>()) t->setEnabled(true);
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

void CheckClaimButton::created() {
  Instance.reset(this);
  // FreeRewards reaches the page through this reference; without it presses still count and pay,
  // but no star, flight or claim follows.
  PrizePage::Live.reset(this);
}

void CheckClaimButton::offerClaim() {
  if (engine::SceneObject* claim = ClaimButton.get()) claim->setActive(true);
}

void CheckClaimButton::prizePaid(int flightCoins, engine::Vec3 from) {
  if (engine::Label* l = TotalCoins.get()) l->text = std::to_string(GameManager::TotalCoins());
  MoveCoins(flightCoins, from);
}

void CheckClaimButton::started() {
  if (engine::Label* l = TotalCoins.get()) l->text = std::to_string(GameManager::TotalCoins());
  // A set interrupted by a restart goes on where it stopped: what was paid
  // counts as opened.
  const int paid = std::clamp(engine().prefs().getInt(kPaidKey, 0), 0, kPrizesPerPage);
  // After a restart ClickCount is 0, so 2 paid prizes raise it to 2 and the next press is the
  // third. Within a run it may already be ahead of the paid count, hence the maximum.
  FreeRewards::ClickCount = std::max(FreeRewards::ClickCount, paid);
  for (int k = 1; k <= paid; ++k) CheckBronze(k);
  // offerClaim comes only with the third press itself, so a set completed earlier must get its
  // button back here.
  if (engine::SceneObject* c = ClaimButton.get()) c->setActive(FreeRewards::ClickCount >= kPrizesPerPage);
}

void CheckClaimButton::CheckBronze(int Count) {
  switch (Count) {
    case 1:
      return enableTweenScale(Star1);
    case 2:
      return enableTweenScale(Star2);
    case 3:
      return enableTweenScale(Star3);
    default:
      return;
  }
}

void CheckClaimButton::ClaimButtonAction() {
  if (closing_) return;
  closing_ = true;
  MenuScreen::playClip(&MenuScreen::clickClip);
  // A coin still turning is revealed (and paid) now: the set ends here.
  std::function<void(engine::SceneObject&)> revealPending = [&](engine::SceneObject& o) {
    if (FreeRewards* r = o.getComponent<FreeRewards>(); r && r->isCallPending(&FreeRewards::DisableCoin)) {
      // Cancelled first, or the delayed call would pay the same coin a second time.
      r->cancelCall(&FreeRewards::DisableCoin);
      r->DisableCoin();
    }
    for (engine::Transform* c : o.transform().children()) revealPending(c->object());
  };
  // Must precede the resets below: DisableCoin adds one to kPaidKey, which would otherwise count
  // towards the next set.
  revealPending(object());
  FreeRewards::ClickCount = 0;
  if (engine::SceneObject* page = ClaimPage.get())
    if (TweenScale* t = page->getComponent<TweenScale>()) t->setEnabled(true);
  {
    engine::Prefs::Batch claim(engine().prefs());
    GameManager::Bronze(0);
    engine().prefs().setInt(kPaidKey, 0);
  }
  callLater(&CheckClaimButton::InvokeClaimPage, 1.0f);
}

void CheckClaimButton::InvokeClaimPage() {
  closing_ = false;
  if (engine::SceneObject* page = ClaimPage.get()) page->setActive(false);
}

// The leading :: is needed because the plain name finds this method inside the class.
void CheckClaimButton::MoveCoins(int amount, engine::Vec3 pos) {
  ::MoveCoins::Fly(*this, &CheckClaimButton::InvokeCoinOff, AllCoins, Target, amount, pos);
}

void CheckClaimButton::InvokeCoinOff() { ::MoveCoins::Hide(AllCoins); }
