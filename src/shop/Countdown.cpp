/*
 * Runs the puzzle's timer as a routine that fills the bar frame by frame and ends in SkipPuzzle,
 * which decides whether the popup shows. From there SkipButton loads the menu at once, while
 * ClaimButton pays, starts a coin flight and leaves the load to a delayed InvokeScene. The
 * claimed_ flag makes the payment happen once per instance.
 */
#include "shop/Countdown.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "puzzle/CardGameManager.h"
#include "shop/MoveCoins.h"
#include "state/GameManager.h"

namespace {
// Only the number of coins drawn; the amount paid is kClaimCoins.
constexpr int kClaimFlightCoins = 6;
constexpr float kReloadSeconds = 1.5f;
constexpr int kMenuBuildIndex = 1;

void playPopup() {
  SoundManager* s = SoundManager::instance.get();
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (s && g) s->PlaySingle(g->popSound, 1.0f);
}
}  // namespace

void Countdown::describe(engine::TypeBuilder<Countdown>& t) {
  t.field("countdownImage", &Countdown::countdownImage)
      .field("Popup", &Countdown::Popup)
      .field("TotalCoinsText", &Countdown::TotalCoinsText)
      .field("ClimButton", &Countdown::ClimButton)
      .field("AllCoins", &Countdown::AllCoins)
      .field("Target", &Countdown::Target)
      .method("SkipPuzzle", &Countdown::SkipPuzzle)
      .method("SkipButton", &Countdown::SkipButton)
      .method("ClaimButton", &Countdown::ClaimButton)
      .method("InvokeScene", &Countdown::InvokeScene)
      .method("InvokeCoinOff", &Countdown::InvokeCoinOff);
}
SB_REGISTER_COMPONENT(Countdown)

void Countdown::started() {
  if (engine::Label* l = TotalCoinsText.get()) l->text = std::to_string(GameManager::TotalCoins());
  startRoutine(CountdownTimer());
}

engine::Routine Countdown::CountdownTimer() {
  const float duration = kDurationSeconds;
  float normalizedTime = 0;
  while (true) {
    // Tested before the fill is set, so the bar is not given a value above 1 even when a long
    // frame overshoots.
    if (normalizedTime > 1) {
      SkipPuzzle();
      co_return;
    }
    if (engine::Image* bar = countdownImage.get()) bar->setFillAmount(normalizedTime);
    co_await engine::nextFrame();
    // A frame of 0.3 s adds 0.3 / 15 = 0.02, so the pace does not depend on the frame rate.
    normalizedTime += engine().time().deltaTime / duration;
  }
}

void Countdown::SkipPuzzle() {
  CardGameManager* cards = CardGameManager::Instance.get();
  // With no cards left the puzzle is solved, so running out of time then shows nothing.
  if (!cards || cards->cardLeft == 0) return;
  playPopup();
  if (engine::SceneObject* p = Popup.get()) p->setActive(true);
}

void Countdown::SkipButton() {
  playPopup();
  engine().loadScene(kMenuBuildIndex);
}

void Countdown::ClaimButton() {
  if (claimed_) return;
  claimed_ = true;
  engine::Vec3 from;
  if (engine::SceneObject* c = ClimButton.get()) {
    from = ::MoveCoins::PointOf(*c);
    // The control locks: the reload is 1.5 s away and the puzzle pays once.
    if (engine::Button* b = c->getComponent<engine::Button>()) b->interactable = false;
  }
  MoveCoins(kClaimFlightCoins, from);
  playPopup();
  // Paid now and not in InvokeScene, so the coins do not depend on the delayed call being reached.
  GameManager::TotalCoins(GameManager::TotalCoins() + kClaimCoins);
  callLater(&Countdown::InvokeScene, kReloadSeconds);
}

void Countdown::InvokeScene() { engine().loadScene(kMenuBuildIndex); }

void Countdown::MoveCoins(int amount, engine::Vec3 pos) {
  ::MoveCoins::Fly(*this, &Countdown::InvokeCoinOff, AllCoins, Target, amount, pos);
}

void Countdown::InvokeCoinOff() { ::MoveCoins::Hide(AllCoins); }
