// Failure: the continue offer's countdown, the video that buys play back,
// and the game-over page.
#include "flow/ContinueOffer.h"

#include <cmath>
#include <string>

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

int ContinueOffer::countdownDigit(float t) {
  const float x = t * 10.f;
  const float low = std::floor(x);
  const float rest = x - low;
  if (rest > 0.5f) return static_cast<int>(low) + 1;
  if (rest < 0.5f) return static_cast<int>(low);
  const int l = static_cast<int>(low);
  return l % 2 == 0 ? l : l + 1;
}

void ContinueOffer::levelFailed() {
  UIManager& ui = ui_;
  stopMusic();
  setHit(false);
  GamePlayManager* g = spawner();
  LevelEnd& end = ui.levelEnd_;
  if (end.outcome() == LevelEnd::Outcome::Completed) {
    ui.engine().log().write("UIManager: the run has ended already; failure ignored");
    return;
  }
  if (g && g->IfReachedChecker) {
    g->gamestarted = false;
    end.setOutcome(LevelEnd::Outcome::Failed);
    if (!ui.isCallPending(&UIManager::showGameOverPopup) && !showing(ui.LevelFailPage))
      ui.callLater(&UIManager::showGameOverPopup, 1.0f);
    return;
  }
  if (showing(ui.LevelFailPage) || showing(ui.PreLevelFail)) return;
  if (!end.decide(LevelEnd::Outcome::Failed)) return;
  ui.currentShowingAdsPopup = ui.startRoutine(countdown());
}

engine::Routine ContinueOffer::countdown() {
  UIManager& ui = ui_;
  show(ui.IngameUI, false);
  show(ui.PreLevelFail, true);
  if (SoundManager* s = sound()) s->PlayTimerSound();
  if (GamePlayManager* g = spawner()) {
    g->gamestarted = false;
    g->cancelCalls();
  }
  float t = 1;
  for (;;) {
    setFill(ui.adTimerImage, t);
    setText(ui.continueText, std::to_string(countdownDigit(t)));
    co_await engine::seconds(0.3f);
    t -= 0.04f;
    if (!(t >= 0)) {
      ui.CancleAdsShow();
      stopTimerSound();
      co_return;
    }
  }
}

void ContinueOffer::cancel() {
  stopTimerSound();
  ui_.stopRoutine(ui_.currentShowingAdsPopup);
  ui_.currentShowingAdsPopup = {};
  show(ui_.PreLevelFail, false);
  ui_.showGameOverPopup();
}

void ContinueOffer::noThanks() {
  ui_.CancleAdsShow();
  setGameStarted(false);
}

void ContinueOffer::showGameOver() {
  play(ui_.LevelFail, 1);
  if (engine::Image* lf = ui_.LFComplete.get()) {
    lf->object().setActive(true);
    if (const auto* sprite = entry(ui_.LFcharacters, GameManager::CurrentPlayer(), "LFcharacters", ui_.engine().log()))
      setSprite(ui_.LFComplete, *sprite, true);
  }
  show(ui_.LevelFailPage, true);
  show(ui_.coinPanel, true);
}

// The countdown goes on while the video plays; a granted video resumes the
// stream with half of the spawned items counted against the budget.
void ContinueOffer::watchVideo() {
  const engine::Ref<UIManager> self(&ui_);
  requestVideo(ui_.engine().log(), [self](bool rewarded) {
    UIManager* ui = self.get();
    if (!rewarded || !ui) return;
    // Only a running offer can be bought: once the game-over page shows (the
    // countdown ran out while the video played) play stays over.
    if (!showing(ui->PreLevelFail) || showing(ui->LevelFailPage)) {
      ui->engine().log().write("UIManager: the continue offer is over; the grant changes nothing");
      return;
    }
    SceneObject* checker = nullptr;
    ui->engine().world().forEachObject([&](SceneObject& o) {
      if (o.activeInHierarchy() && o.compareTag("Checker")) checker = &o;
      return checker == nullptr;
    });
    if (checker) checker->setActive(false);
    stopTimerSound();
    show(ui->PreLevelFail, false);
    show(ui->IngameUI, true);
    GamePlayManager* g = spawner();
    if (g) {
      g->gamestarted = true;
      g->Stopped = false;
      g->fruitCount /= 2;
      g->IntialiseObj();
      if (SoundManager* s = sound()) s->PlayMusic(g->IngameMusic, 0.05f);
    }
    setHit(false);
    ui->stopRoutine(ui->currentShowingAdsPopup);
    ui->currentShowingAdsPopup = {};
    // The run starts again: failures still scheduled from before the offer
    // belong to the run that was just bought back.
    ui->levelEnd_.forgetFailureReports();
    ui->levelEnd_.setOutcome(LevelEnd::Outcome::Open);
  });
}
