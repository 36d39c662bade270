// Level completion, failure and the continue offer, and the puzzle
// controls of UIManager.
#include <string>

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "gameplay/BeltObject.h"
#include "shop/CheckClaimButton.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

namespace {

// Drops a delayed call of that name on every belt item, pooled ones too:
// the run's outcome is decided, so what the items scheduled no longer counts.
void cancelBeltCalls(engine::World& world, const char* method) {
  world.forEachObject([method](SceneObject& o) {
    if (BeltObject* item = o.getComponent<BeltObject>()) item->cancelCall(method);
    return true;
  });
}

}  // namespace

// ---------------------------------------------------------------- outcome of a run

// The first outcome of a run wins: a completion after the failure offer (or
// a failure after the completion) is the other end of the same moment.
bool UIManager::decideOutcome(RunOutcome outcome) {
  if (outcome_ != RunOutcome::Open) {
    engine().log().write(std::string("UIManager: the run has ended already; ") +
                         (outcome == RunOutcome::Completed ? "completion" : "failure") + " ignored");
    return false;
  }
  outcome_ = outcome;
  cancelBeltCalls(engine().world(), outcome == RunOutcome::Completed ? "InvokeLevelFail" : "InvokeCheckerBoxFunction");
  return true;
}

// Bonus and announcement pages of the level end open one at a time, so the
// one that opens is always the one on top; the others wait their turn.
bool UIManager::levelEndPageShowing() const {
  for (const auto* page : {&PuzzleGame, &CharacterPopup, &UnlockedPopupPage})
    if (showing(*page)) return true;
  const GamePlayManager* g = spawner();
  return g && showing(g->FlipCardGame);
}

void UIManager::openLevelEndPage(const engine::Ref<SceneObject>& page) {
  if (!page.get()) return;
  if (levelEndPageShowing() || !waitingPages_.empty()) {
    waitingPages_.push_back(page);
    return;
  }
  show(page, true);
}

void UIManager::openWaitingPage() {
  if (waitingPages_.empty() || levelEndPageShowing()) return;
  const engine::Ref<SceneObject> next = waitingPages_.front();
  waitingPages_.erase(waitingPages_.begin());
  show(next, true);
}

// ---------------------------------------------------------------- level completion

void UIManager::LevelCompleted() {
  if (!decideOutcome(RunOutcome::Completed)) return;
  stopMusic();
  setGameStarted(false);
  startRoutine(LevelComplete());
  show(BGprelevel, true);
}

engine::Routine UIManager::LevelComplete() {
  GamePlayManager* g = spawner();
  const auto clip = [g](const engine::AudioClip* GamePlayManager::*member) { return g ? g->*member : nullptr; };

  play(clip(&GamePlayManager::PreLC2), 1);
  show(IngameUI, false);
  show(FadeImage, false);
  show(BGprelevel, true);
  show(BGpostLevel, false);
  show(FadeImage, true);
  if (g && g->LevelRecord(GameManager::CurrentLevel()).isBronzeAvailable) show(Bronze, true);
  if (SceneObject* cam = Camera.get())
    if (const SceneObject* pose = LCtarget.get()) {
      cam->transform().setPosition(pose->transform().position());
      cam->transform().setRotation(pose->transform().rotation());
    }
  if (const Shop* s = shop.get())
    if (SceneObject* model = shopPlayer(s->selectedplayer)) model->setActive(false);
  show(showcaseSetPiece, true);
  co_await engine::seconds(1);

  play(clip(&GamePlayManager::Grinder), 1);
  co_await engine::seconds(2);

  show(Coins, true);
  play(clip(&GamePlayManager::preLevelCompleteSound), 0.5f);
  play(clip(&GamePlayManager::CoinFall), 1);
  co_await engine::seconds(2);

  PostLevelCompleted();
  co_await engine::seconds(1.5f);

  play(clip(&GamePlayManager::levelCompleteCountSound), 1);
  if (GameManager::Bronze() == 3) {
    openLevelEndPage(PuzzleGame);
    engine().log().debug("Puzzle Started");
  }
  // The index advanced in PostLevelCompleted: this is the next level's flag.
  if (g && g->LevelRecord(storedLevel()).isFlipCardGameAvailable) openLevelEndPage(g->FlipCardGame);
}

void UIManager::PostLevelCompleted() {
  GamePlayManager* g = spawner();
  const int level = storedLevel();
  completedLevel_ = level;
  // The coins, the bronze and the next level land together or not at all: a
  // kill between them would pay this level again at the next attempt.
  engine::Prefs::Batch completion(engine().prefs());

  if (level % 3 == 0) openLevelEndPage(CharacterPopup);
  if (SoundManager* s = sound()) s->PlayMusic(g ? g->postLevelCompleteMusic : nullptr, 0.5f);
  if (g && g->LevelRecord(level).isBronzeAvailable) {
    const int bronze = storedBronze() + 1;
    GameManager::Bronze(bronze);
    engine().log().debug(std::to_string(bronze));
    if (bronze > 3) restartBronze();
  }
  const int stars = std::min(storedBronze(), static_cast<int>(star.size()));
  for (int i = 0; i < stars; ++i)
    if (SceneObject* s = star[static_cast<std::size_t>(i)].get()) s->setActive(true);
  show(BGpostLevel, true);
  startRoutine(ScoreUpdater());
  addCoins(PriceOf(level));
  setText(TotalCoins, std::to_string(GameManager::TotalCoins()));
  show(BGprelevel, false);
  if (SceneObject* model = shopPlayer(GameManager::CurrentPlayer())) model->setActive(true);
  show(FadeImage, false);
  show(FadeImage, true);
  show(showcaseSetPiece, false);
  show(IngameUI, false);
  if (engine::ParticleSystem* c = Confetti.get()) c->Play();
  show(LevelCompletePage, true);
  show(coinPanel, true);
  show(LCPanel, true);
  GameManager::CurrentLevel(level < kLastLevelIndex ? level + 1 : kLastLevelIndex);
  if (!completion.commit()) engine().log().write("UIManager: the level's reward could not be stored");
  setGameStarted(false);
  setHit(false);
}

void UIManager::InvokeUnlock() { callLater("CheckUnlock", 1.0f); }

void UIManager::CheckUnlock() {
  const GamePlayManager* g = spawner();
  if (g) {
    play(g->UnlockSound, 1);
    play(g->popSound, 1);
  }
  openLevelEndPage(UnlockedPopupPage);
  // CurrentLevel is the stored index + 1: the next level's record.
  if (g) setSprite(UnlockedImage, g->LevelRecord(CurrentLevel).Unlocked, true);
}

// ---------------------------------------------------------------- failure and continue

void UIManager::LevelFailed() {
  stopMusic();
  setHit(false);
  GamePlayManager* g = spawner();
  if (outcome_ == RunOutcome::Completed) {
    engine().log().write("UIManager: the run has ended already; failure ignored");
    return;
  }
  if (g && g->IfReachedChecker) {
    g->gamestarted = false;
    outcome_ = RunOutcome::Failed;
    if (!isCallPending("showGameOverPopup") && !showing(LevelFailPage)) callLater("showGameOverPopup", 1.0f);
    return;
  }
  if (showing(LevelFailPage) || showing(PreLevelFail)) return;
  if (!decideOutcome(RunOutcome::Failed)) return;
  currentShowingAdsPopup = startRoutine(showPreLevelFail());
}

engine::Routine UIManager::showPreLevelFail() {
  show(IngameUI, false);
  show(PreLevelFail, true);
  if (SoundManager* s = sound()) s->PlayTimerSound();
  if (GamePlayManager* g = spawner()) {
    g->gamestarted = false;
    g->cancelCalls();
  }
  float t = 1;
  for (;;) {
    setFill(adTimerImage, t);
    setText(continueText, std::to_string(CountdownDigit(t)));
    co_await engine::seconds(0.3f);
    t -= 0.04f;
    if (!(t >= 0)) {
      CancleAdsShow();
      stopTimerSound();
      co_return;
    }
  }
}

void UIManager::CancleAdsShow() {
  stopTimerSound();
  stopRoutine(currentShowingAdsPopup);
  currentShowingAdsPopup = {};
  show(PreLevelFail, false);
  showGameOverPopup();
}

void UIManager::Nothanks() {
  CancleAdsShow();
  setGameStarted(false);
}

void UIManager::showGameOverPopup() {
  play(LevelFail, 1);
  if (engine::Image* lf = LFComplete.get()) {
    lf->object().setActive(true);
    if (const auto* sprite = entry(LFcharacters, GameManager::CurrentPlayer(), "LFcharacters", engine().log()))
      setSprite(LFComplete, *sprite, true);
  }
  show(LevelFailPage, true);
  show(coinPanel, true);
}

// The countdown goes on while the video plays; a granted video resumes the
// stream with half of the spawned items counted against the budget.
void UIManager::OnShowAds() {
  const engine::Ref<UIManager> self(this);
  requestVideo(engine().log(), [self](bool rewarded) {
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
    cancelBeltCalls(ui->engine().world(), "InvokeLevelFail");
    ui->outcome_ = RunOutcome::Open;
  });
}

void UIManager::ShowNoThanks() { show(NothanksBtn, true); }

// ---------------------------------------------------------------- puzzle

void UIManager::ClaimPuzzleRewards() {
  engine::Prefs::Batch claim(engine().prefs());
  addCoins(50);
  restartBronze();
  show(PuzzleGame, false);
}

void UIManager::ClosePuzzle() {
  show(PuzzleGame, false);
  restartBronze();
}

// A new bronze set starts with none of its page's prizes paid, however the
// last set ended (its page claimed, closed, or passed over by a fourth bronze).
void UIManager::restartBronze() {
  engine::Prefs::Batch restart(engine().prefs());
  GameManager::Bronze(0);
  prefs().setInt(CheckClaimButton::kPaidKey, 0);
}
