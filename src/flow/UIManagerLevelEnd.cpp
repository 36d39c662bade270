// Level completion, failure and the continue offer, and the puzzle
// controls of UIManager.
#include <string>

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

// ---------------------------------------------------------------- level completion

void UIManager::LevelCompleted() {
  stopMusic();
  setGameStarted(false);
  startRoutine(LevelComplete());
  show(BGprelevel, true);
}

engine::Routine UIManager::LevelComplete() {
  GamePlayManager* g = spawner();
  const auto clip = [g](const engine::AudioClip* GamePlayManager::*member) {
    return g ? g->*member : nullptr;
  };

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
  show(LC, true);
  co_await engine::seconds(1);

  play(clip(&GamePlayManager::Grinder), 1);
  co_await engine::seconds(2);

  show(Coins, true);
  play(clip(&GamePlayManager::PreLC), 0.5f);
  play(clip(&GamePlayManager::CoinFall), 1);
  co_await engine::seconds(2);

  PostLevelCompleted();
  co_await engine::seconds(1.5f);

  play(clip(&GamePlayManager::CountLC), 1);
  if (GameManager::Bronze() == 3) {
    show(PuzzleGame, true);
    engine().log().write("Puzzle Started");
  }
  // The index advanced in PostLevelCompleted: this is the next level's flag.
  if (g && g->LevelRecord(GameManager::CurrentLevel()).isFlipCardGameAvailable) show(g->FlipCardGame, true);
}

void UIManager::PostLevelCompleted() {
  GamePlayManager* g = spawner();
  const int level = GameManager::CurrentLevel();
  completedLevel_ = level;

  if (level % 3 == 0) show(CharacterPopup, true);
  if (SoundManager* s = sound()) s->PlayMusic(g ? g->PostLC : nullptr, 0.5f);
  if (g && g->LevelRecord(level).isBronzeAvailable) {
    GameManager::Bronze(GameManager::Bronze() + 1);
    engine().log().write(std::to_string(GameManager::Bronze()));
    if (GameManager::Bronze() > 3) GameManager::Bronze(0);
  }
  for (int i = 0; i < GameManager::Bronze(); ++i)
    if (const auto* s = entry(star, i, "star", engine().log())) show(*s, true);
  show(BGpostLevel, true);
  startRoutine(ScoreUpdater());
  GameManager::TotalCoins(GameManager::TotalCoins() + PriceOf(level));
  setText(TotalCoins, std::to_string(GameManager::TotalCoins()));
  show(BGprelevel, false);
  if (SceneObject* model = shopPlayer(GameManager::CurrentPlayer())) model->setActive(true);
  show(FadeImage, false);
  show(FadeImage, true);
  show(LC, false);
  show(IngameUI, false);
  if (engine::ParticleSystem* c = Confetti.get()) c->Play();
  show(LevelCompletePage, true);
  show(coinPanel, true);
  show(LCPanel, true);
  GameManager::CurrentLevel(level + 1);
  setGameStarted(false);
  setHit(false);
}

void UIManager::InvokeUnlock() { callLater("CheckUnlock", 1.0f); }

void UIManager::CheckUnlock() {
  const GamePlayManager* g = spawner();
  if (g) {
    play(g->UnlockSound, 1);
    play(g->popup, 1);
  }
  show(UnlockedPopupPage, true);
  // CurrentLevel is the stored index + 1: the next level's record.
  if (g) setSprite(UnlockedImage, g->LevelRecord(CurrentLevel).Unlocked, true);
}

// ---------------------------------------------------------------- failure and continue

void UIManager::LevelFailed() {
  stopMusic();
  setHit(false);
  GamePlayManager* g = spawner();
  if (g && g->IfReachedChecker) {
    g->gamestarted = false;
    callLater("showGameOverPopup", 1.0f);
    return;
  }
  if (showing(LevelFailPage) || showing(PreLevelFail)) return;
  currentShowingAdsPopup = startRoutine(PrelevelFail());
}

engine::Routine UIManager::PrelevelFail() {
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
  stopTimerSound();
  stopRoutine(currentShowingAdsPopup);
  currentShowingAdsPopup = {};
  show(PreLevelFail, false);
  showGameOverPopup();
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
  });
}

void UIManager::ShowNoThanks() { show(NothanksBtn, true); }

// ---------------------------------------------------------------- puzzle

void UIManager::ClaimPuzzleRewards() {
  GameManager::TotalCoins(GameManager::TotalCoins() + 50);
  GameManager::Bronze(0);
  show(PuzzleGame, false);
}

void UIManager::ClosePuzzle() {
  show(PuzzleGame, false);
  GameManager::Bronze(0);
}

